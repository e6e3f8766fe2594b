#include "engine/services/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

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
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = notRegularReason(info.st_mode);
        ::close(fd);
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

// Creates the temporary file beside `path`. O_EXCL makes the create fail on anything already
// there, a link included (even a dangling one); a stale file of an earlier process that had our
// process id is stepped over.
int createTemporaryFile(const std::string& path, std::string& tempPath) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        tempPath = path + "." + std::to_string(::getpid()) + "-" + std::to_string(g_replaceCount++) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

FileReadStatus checkReadableFile(const std::string& path, std::string& why) {
    FileReadStatus status = FileReadStatus::Failed;
    std::size_t size = 0;
    const int fd = openRegularFile(path, status, why, size);
    if (fd >= 0) ::close(fd);
    return status;
}

FileReadStatus readWholeFile(const std::string& path, std::string& bytes, std::string& why, std::size_t maxBytes) {
    bytes.clear();
    FileReadStatus status = FileReadStatus::Failed;
    std::size_t size = 0;
    const int fd = openRegularFile(path, status, why, size);
    if (fd < 0) return status;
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
            ::close(fd);
            return FileReadStatus::Failed;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return FileReadStatus::Ok;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& why) {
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
    if (!writeAll(fd, bytes)) {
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
    // The rename is durable only once the folder's entry is on disk.
    const std::string folder = folderOf(path);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
        why = "cannot sync the folder " + folder + " (" + std::strerror(errno) + ")";
        if (folderFd >= 0)
            ::close(folderFd);
        return false;
    }
    ::close(folderFd);
    return true;
}

}  // namespace engine
