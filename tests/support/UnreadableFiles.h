// Files that are there but cannot be read, for the loaders' failure paths: a folder in the file's
// place, a FIFO in its place (which must never block a reader) and a file whose read fails with an
// I/O error.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct UnreadableFile {
    std::string kind;    // for SCOPED_TRACE
    std::string path;    // absolute
    std::string reason;  // what the log line must say about it
};

// A folder and a FIFO, each at `dir`/<kind>/`name` (the subfolders are made), and /proc/self/mem,
// whose first page is never mapped, so that reading it from the start fails with EIO.
std::vector<UnreadableFile> makeUnreadableFiles(const std::string& dir, const std::string& name);

// Ends the test program (SIGALRM) when the code under test blocks for a minute, as a reader of
// a FIFO does while no writer comes, so that such a fault fails the test instead of hanging it.
class BlockingWatchdog {
public:
    BlockingWatchdog();
    ~BlockingWatchdog();
    BlockingWatchdog(const BlockingWatchdog&) = delete;
    BlockingWatchdog& operator=(const BlockingWatchdog&) = delete;
};

}  // namespace testsupport
