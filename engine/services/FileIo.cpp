#include "engine/services/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Kinds of file that are not read, by the name a reader knows them by.
const char* notRegularReason(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder, not a file";
    if (S_ISFIFO(mode))
        return "a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a file";
    if (S_ISSOCK(mode))
        return "a socket, not a file";
    return "not a regular file";
}

bool isMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// A descriptor of the regular file at `path` (its size in `size`), or -1 with the status and
// reason. The kind is checked before the open (so a device is never opened, and a FIFO never
// blocks it) and again on the open descriptor, in case the path changed in between.
int openRegularFile(const std::string& path, FileReadStatus& status, std::string& why, std::size_t& size) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        status = isMissing(errno) ? FileReadStatus::Missing : FileReadStatus::Failed;
        why = std::strerror(errno);
        return -1;
    }
    status = FileReadStatus::Failed;
    if (!S_ISREG(info.st_mode)) {
        why = notRegularReason(info.st_mode);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (isMissing(errno)) status = FileReadStatus::Missing;
        why = std::strerror(errno);
        return -1;
    }
    // Closed before the reason is written: writing it may throw (no memory), closing never does.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        why = std::strerror(error);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        why = notRegularReason(info.st_mode);
        return -1;
    }
    status = FileReadStatus::Ok;
    size = static_cast<std::size_t>(info.st_size);
    return fd;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// One number per replacement in this process; with the process id it gives every temporary file
// a name of its own, also between two processes on one folder.
std::atomic<unsigned> g_replaceCount{0};

std::string temporaryPath(const std::string& path, unsigned number) {
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(number) + ".tmp";
}

// Creates the temporary file beside `path`. O_EXCL makes the create fail on anything already
// there, a link included (even a dangling one), so a name another process guessed and took is
// stepped over, as is a stale file of an earlier process that had our process id.
int createTemporaryFile(const std::string& path, std::string& tempPath) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        tempPath = temporaryPath(path, g_replaceCount++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The process id in a temporary file's name ("<file>.<pid>-<n>.tmp"), or 0 when the name is not one.
pid_t temporaryFileProcess(const std::string& name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() <= kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return 0;
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    const auto dash = stem.find_last_of('-');
    const auto dot = stem.find_last_of('.');
    if (dash == std::string::npos || dot == std::string::npos || dot == 0 || dash < dot + 2 || dash + 1 == stem.size())
        return 0;
    auto allDigits = [](std::string_view text) {
        return !text.empty() && text.size() <= 10 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid(stem.data() + dot + 1, dash - dot - 1);
    const std::string_view number(stem.data() + dash + 1, stem.size() - dash - 1);
    if (!allDigits(pid) || !allDigits(number) || pid.front() == '0') return 0;
    const long long value = std::strtoll(std::string(pid).c_str(), nullptr, 10);
    return value > 0 && value <= 0x7fffffff ? static_cast<pid_t>(value) : 0;
}

}  // namespace

FileReadStatus checkReadableFile(const std::string& path, std::string& why) {
    FileReadStatus status = FileReadStatus::Failed;
    std::size_t size = 0;
    const int fd = openRegularFile(path, status, why, size);
    if (fd >= 0) ::close(fd);
    return status;
}

namespace {

// The read itself, on an open descriptor that the caller closes; throws only when memory for the
// bytes cannot be had.
FileReadStatus readOpenFile(int fd, std::size_t size, std::string& bytes, std::string& why, std::size_t maxBytes) {
    // Room for the whole file and one byte more, so that its end is seen without growing; a file
    // that grows meanwhile, or reports no size (as some of /proc), grows the buffer as it goes.
    bytes.resize(std::min(size, maxBytes) + 1);
    std::size_t done = 0;
    while (done <= maxBytes) {
        if (done == bytes.size()) bytes.resize(std::min(maxBytes, done * 2 + 4096) + 1);
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            bytes.clear();
            return FileReadStatus::Failed;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return FileReadStatus::Ok;
}

}  // namespace

FileReadStatus readWholeFile(const std::string& path, std::string& bytes, std::string& why, std::size_t maxBytes) {
    int fd = -1;
    std::size_t size = 0;
    try {
        bytes.clear();
        FileReadStatus status = FileReadStatus::Failed;
        fd = openRegularFile(path, status, why, size);
        if (fd < 0) return status;
        status = readOpenFile(fd, size, bytes, why, maxBytes);
        ::close(fd);
        return status;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Only memory for the bytes (or for a reason's text) could not be had.
    if (fd >= 0) ::close(fd);
    bytes = std::string();  // what was read goes before the reason is written
    try {
        why = "too large to read into memory (" + std::to_string(size) + " bytes)";
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    return FileReadStatus::Failed;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& why) {
    // A regular file's permissions go to the new file; anything else there (a link, a FIFO) is
    // replaced by the new file, never followed nor opened.
    mode_t mode = 0644;
    bool keepMode = false;
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 0777;
        keepMode = true;
    }
    std::string temp;
    const int fd = createTemporaryFile(path, temp);
    if (fd < 0) {
        why = "cannot create " + temp + " (" + std::strerror(errno) + ")";
        return false;
    }
    bool ok = true;
    auto failed = [&](const char* step) {
        why = std::string("cannot ") + step + " " + temp + " (" + std::strerror(errno) + ")";
        ok = false;
    };
    // fchmod, unlike the create's mode, is not narrowed by the umask: the old file's mode whole.
    if (keepMode && ::fchmod(fd, mode) != 0) {
        failed("set the mode of");
    } else if (!writeAll(fd, bytes)) {
        failed("write");
    } else if (::fsync(fd) != 0) {
        failed("sync");
    }
    if (::close(fd) != 0 && ok)
        failed("close");
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        failed("rename");
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder's entry is on disk. The new file is in place
    // whatever this sync gives, so a failure here is not a failed replacement: one line says it.
    const std::string folder = folderOf(path);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
        ENGINE_LOGW("files: %s is saved, but the folder %s cannot be synced (%s)", path.c_str(), folder.c_str(),
                    std::strerror(errno));
    }
    if (folderFd >= 0)
        ::close(folderFd);
    return true;
}

std::string nextTemporaryPath(const std::string& path, unsigned ahead) {
    return temporaryPath(path, g_replaceCount.load() + ahead);
}

int removeStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const pid_t self = ::getpid();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = temporaryFileProcess(name);
        // Our own names are left alone: this process may be writing them.
        if (owner == 0 || owner == self) continue;
        // EPERM: the process exists under another user, so its file is not stale.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        const std::string file = prefix + name;
        struct stat info;
        if (::lstat(file.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
        ENGINE_LOGI("files: removed %d temporary files left in %s by processes that ended", removed, folder.c_str());
    return removed;
}

}  // namespace engine
