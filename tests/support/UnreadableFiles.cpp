/*
 * Creates paths that exist but cannot be read as ordinary files, and arms a process alarm against
 * reads that block.
 */
#include "tests/support/UnreadableFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace testsupport {

std::vector<UnreadableFile> makeUnreadableFiles(const std::string& dir, const std::string& name) {
    const std::filesystem::path base(dir);
    // Separate parent folders let both entries carry the same file name.
    const std::filesystem::path folder = base / "folder" / name;
    const std::filesystem::path fifo = base / "fifo" / name;
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(fifo.parent_path());
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << fifo;
    return {
        {"a folder in its place", folder.string(), "folder"},
        {"a FIFO in its place", fifo.string(), "FIFO"},
        {"an I/O error", "/proc/self/mem", "Input/output error"},
    };
}

// Opening a FIFO for reading can block until a writer comes. Unless handled, SIGALRM ends the
// process after 60 s; a process has one alarm, so watchdogs must not overlap.
BlockingWatchdog::BlockingWatchdog() {
    ::alarm(60);
}

BlockingWatchdog::~BlockingWatchdog() {
    ::alarm(0);
}

}  // namespace testsupport
