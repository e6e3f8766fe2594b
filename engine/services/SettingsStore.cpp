/*
 * Keeps the values in memory and touches the file only in load() and flush(). Opening a file
 * replaces the whole map, so reads and writes work on m_values until flush() formats it and swaps
 * the file. shared() additionally checks on each call whether the writable folder has moved,
 * unless open() has pinned another path.
 */
#include "engine/services/SettingsStore.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/services/FileIo.h"
#include "engine/services/Files.h"

namespace engine {
namespace {

SettingsStore::FlushObserver& flushObserver() {
    // One observer serves all stores; as a function-local static it is constructed on first use,
    // whatever the order of static initialisation.
    static SettingsStore::FlushObserver observer;
    return observer;
}

}  // namespace

void SettingsStore::setFlushObserver(FlushObserver observer) { flushObserver() = std::move(observer); }

SettingsStore& SettingsStore::shared() {
    static SettingsStore store = [] {
        SettingsStore s;
        s.openInWritableDir();
        return s;
    }();
    if (store.m_followsWritableDir) {
        std::string path = Files::shared().writableDir() + kFileName;
        // Reloading only on a changed path keeps unflushed values across ordinary calls; when the
        // folder does move, load() drops them.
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
    // Clearing first means that a missing, unreadable or damaged file leaves an empty map, from
    // which getInt() returns the caller's defaults.
    m_values.clear();
    std::string bytes;
    std::string why;
    switch (readWholeFile(m_filePath, bytes, why, kSettingsFileMaxBytes)) {
        case FileReadStatus::Missing:
            return;
        case FileReadStatus::Failed:
            ENGINE_LOGW("settings: cannot read %s (%s); using defaults", m_filePath.c_str(), why.c_str());
            return;
        case FileReadStatus::Ok:
            break;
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
    std::string why;
    const std::string bytes = formatSettingsFile(m_values);
    if (!replaceFile(m_filePath, bytes, why)) {
        ENGINE_LOGW("settings: %s; values kept in memory only", why.c_str());
        return false;
    }
    ++m_flushCount;
    // Runs only after the file was replaced and the flush counted. The bytes are a view of a local
    // string, so an observer that needs them later must copy them.
    if (flushObserver()) flushObserver()(m_filePath, bytes);
    return true;
}

bool SettingsStore::seed(const SettingsValues& values) {
    // The values in memory are replaced even when the flush then fails.
    m_values = values;
    return flush();
}

std::optional<SettingsValues> SettingsStore::readFile(const std::string& path) {
    std::string bytes;
    std::string why;
    if (readWholeFile(path, bytes, why, kSettingsFileMaxBytes) != FileReadStatus::Ok)
        return std::nullopt;
    return parseSettingsFile(bytes);
}

}  // namespace engine
