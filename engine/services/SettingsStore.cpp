#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/services/Files.h"

namespace engine {
namespace {

enum class ReadResult { Ok, Missing, Failed };

// Reads at most kSettingsFileMaxBytes + 1 bytes, so a huge file cannot exhaust memory.
ReadResult readWhole(const std::string& path, std::string& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = std::strerror(errno);
        return ReadResult::Failed;
    }
    out.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > kSettingsFileMaxBytes) break;
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store = [] {
        SettingsStore s;
        s.openInWritableDir();
        return s;
    }();
    if (store.m_followsWritableDir) {
        std::string path = Files::shared().writableDir() + kFileName;
        if (path != store.m_filePath) {
            store.m_filePath = std::move(path);
            store.load();
        }
    }
    return store;
}

SettingsStore::SettingsStore(std::string filePath) { open(std::move(filePath)); }

void SettingsStore::open(std::string filePath) {
    m_followsWritableDir = false;
    m_filePath = std::move(filePath);
    load();
}

void SettingsStore::openInWritableDir() {
    m_filePath = Files::shared().writableDir() + kFileName;
    m_followsWritableDir = true;
    load();
}

void SettingsStore::load() {
    m_values.clear();
    std::string bytes;
    std::string why;
    switch (readWhole(m_filePath, bytes, why)) {
        case ReadResult::Missing: return;
        case ReadResult::Failed:
            ENGINE_LOGW("settings: cannot read %s (%s); using defaults", m_filePath.c_str(), why.c_str());
            return;
        case ReadResult::Ok: break;
    }
    if (auto parsed = parseSettingsFile(bytes)) {
        m_values = std::move(*parsed);
    } else {
        ENGINE_LOGW("settings: %s is damaged; using defaults", m_filePath.c_str());
    }
}

std::int32_t SettingsStore::getInt(const std::string& key, std::int32_t defaultValue) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void SettingsStore::setInt(const std::string& key, std::int32_t value) {
    ENGINE_ASSERT(!key.empty(), "settings key must not be empty");
    m_values[key] = value;
}

bool SettingsStore::flush() {
    const std::string bytes = formatSettingsFile(m_values);
    const std::string temp = m_filePath + ".tmp";
    const char* step = "create";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        step = "write";
        ok = writeAll(fd, bytes);
        if (ok) {
            step = "sync";
            ok = ::fsync(fd) == 0;
        }
        if (::close(fd) != 0 && ok) {
            step = "close";
            ok = false;
        }
    }
    if (ok) {
        step = "rename";
        ok = ::rename(temp.c_str(), m_filePath.c_str()) == 0;
    }
    if (!ok) {
        ENGINE_LOGW("settings: cannot %s %s (%s); values kept in memory only", step, temp.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder's entry is on disk.
    const std::string folder = folderOf(m_filePath);
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        ENGINE_LOGW("settings: cannot sync the folder %s (%s)", folder.c_str(), std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    ++m_flushCount;
    return true;
}

bool SettingsStore::seed(const SettingsValues& values) {
    m_values = values;
    return flush();
}

std::optional<SettingsValues> SettingsStore::readFile(const std::string& path) {
    std::string bytes;
    std::string why;
    if (readWhole(path, bytes, why) != ReadResult::Ok) return std::nullopt;
    return parseSettingsFile(bytes);
}

}  // namespace engine
