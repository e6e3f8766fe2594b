#include "engine/services/FileIo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnreadableFiles.h"

namespace engine {
namespace {

class FileIoTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return m_folder.path(name); }
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the folder (a temporary file left behind shows here).
    std::set<std::string> names() const { return testsupport::namesIn(m_folder.dir()); }

    testsupport::TempFolder m_folder{"marovane-fileio"};
};

TEST_F(FileIoTest, ReadsARegularFileWholeOrOneBytePastItsCap) {
    const std::string big(200 * 1024 + 7, 'x');  // several reads of the helper's buffer
    write(path("big"), big);
    write(path("empty"), "");
    struct Case {
        const char* name;
        const char* file;
        std::size_t cap;
        std::size_t expected;
    };
    for (const Case& c :
         {Case{"whole", "big", 1u << 20, big.size()}, Case{"capped", "big", 1000, 1001},
          Case{"cap is the size", "big", big.size(), big.size()}, Case{"empty", "empty", 10, 0}}) {
        SCOPED_TRACE(c.name);
        std::string bytes = "stale";
        std::string why;
        ASSERT_EQ(readWholeFile(path(c.file), bytes, why, c.cap), FileReadStatus::Ok) << why;
        EXPECT_EQ(bytes, big.substr(0, c.expected));
        EXPECT_EQ(checkReadableFile(path(c.file), why), FileReadStatus::Ok);
    }
    // A file that reports no size has its bytes all the same.
    std::string bytes;
    std::string why;
    ASSERT_EQ(readWholeFile("/proc/self/status", bytes, why), FileReadStatus::Ok) << why;
    EXPECT_EQ(bytes.substr(0, 5), "Name:");
    EXPECT_GT(bytes.size(), 200u);
}

TEST_F(FileIoTest, WhatIsNotARegularFileIsRefusedWithItsReasonAndNeverBlocks) {
    testsupport::BlockingWatchdog watchdog;
    for (const testsupport::UnreadableFile& file :
         testsupport::makeUnreadableFiles(m_folder.dir(), "data.bin")) {
        SCOPED_TRACE(file.kind);
        std::string bytes;
        std::string why;
        EXPECT_EQ(readWholeFile(file.path, bytes, why), FileReadStatus::Failed);
        EXPECT_NE(why.find(file.reason), std::string::npos) << why;
        EXPECT_TRUE(bytes.empty());
        // Only the read shows an I/O error; the file itself opens.
        if (file.path != "/proc/self/mem") {
            why.clear();
            EXPECT_EQ(checkReadableFile(file.path, why), FileReadStatus::Failed);
            EXPECT_NE(why.find(file.reason), std::string::npos) << why;
        }
    }
    std::filesystem::create_symlink("/dev/zero", path("device"));
    std::string bytes;
    std::string why;
    EXPECT_EQ(readWholeFile(path("device"), bytes, why, 16), FileReadStatus::Failed);
    EXPECT_NE(why.find("device"), std::string::npos) << why;

    write(path("plain"), "x");
    for (const std::string& missing : {path("nothing"), path("plain/below")}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(readWholeFile(missing, bytes, why), FileReadStatus::Missing);
        EXPECT_EQ(checkReadableFile(missing, why), FileReadStatus::Missing);
    }
}

TEST_F(FileIoTest, ReplaceLeavesTheNewBytesAndNothingElse) {
    const std::string target = path("picture.png");
    std::string why;
    ASSERT_TRUE(replaceFile(target, "first", why)) << why;
    EXPECT_EQ(read(target), "first");
    ASSERT_TRUE(replaceFile(target, std::string("second\0with a NUL", 17), why)) << why;
    EXPECT_EQ(read(target), std::string("second\0with a NUL", 17));
    EXPECT_EQ(names(), (std::set<std::string>{"picture.png"}));
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

TEST_F(FileIoTest, ReplaceNeverWritesThroughALink) {
    const std::string victim = path("victim");
    write(victim, "keep me");
    // A link in the file's own place is replaced by the new file; its target stays as it was.
    std::filesystem::create_symlink(victim, path("settings.txt"));
    // A link planted under the name a fixed temporary file would have had.
    std::filesystem::create_symlink(victim, path("settings.txt.tmp"));
    std::string why;
    ASSERT_TRUE(replaceFile(path("settings.txt"), "new", why)) << why;
    EXPECT_EQ(read(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(path("settings.txt")));
    EXPECT_EQ(read(path("settings.txt")), "new");
    EXPECT_EQ(names(), (std::set<std::string>{"settings.txt", "settings.txt.tmp", "victim"}));
}

TEST_F(FileIoTest, AFailedReplaceLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string target = path("marovane.png");
    const std::string old(5000, 'o');
    write(target, old);
    // A folder in the file's place: the rename fails.
    std::filesystem::create_directory(path("folder"));
    std::string why;
    EXPECT_FALSE(replaceFile(path("folder"), "new", why));
    EXPECT_NE(why.find("rename"), std::string::npos) << why;
    // A full disk, as a file size limit in a child process: the write of the temporary file fails.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{100}, std::size_t{4096}}) {
        SCOPED_TRACE(limit);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit cap{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
                _exit(2);
            std::string reason;
            const bool replaced = replaceFile(target, std::string(20000, 'n'), reason);
            _exit(!replaced && reason.find("File too large") != std::string::npos ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(read(target), old);
        EXPECT_EQ(names(), (std::set<std::string>{"folder", "marovane.png"}));
    }
}

// Another process can guess the temporary names (the process id and a count): a link planted at
// the next one and a file planted at the one after are stepped over and left as they are.
TEST_F(FileIoTest, ReplaceStepsOverALinkOrAFilePlantedAtItsNextTemporaryName) {
    const std::string target = path("settings.txt");
    const std::string victim = path("victim");
    write(victim, "keep me");
    write(target, "old");
    const std::string nextName = nextTemporaryPath(target);
    const std::string afterName = nextTemporaryPath(target, 1);
    ASSERT_NE(nextName, afterName);
    std::filesystem::create_symlink(victim, nextName);
    write(afterName, "planted");
    std::string why;
    ASSERT_TRUE(replaceFile(target, "new", why)) << why;
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(read(victim), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(nextName));
    EXPECT_EQ(read(afterName), "planted");
    EXPECT_EQ(names().size(), 4u) << "no temporary file of ours is left";
}

TEST_F(FileIoTest, ReplaceKeepsTheOldFilesModeAndGivesANewOneTheDefault) {
    const std::string target = path("marovane.png");
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0666}, mode_t{0604}}) {
        SCOPED_TRACE(mode);
        write(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        std::string why;
        ASSERT_TRUE(replaceFile(target, "new", why)) << why;
        struct stat info;
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(read(target), "new");
    }
    std::string why;
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(replaceFile(path("new.png"), "new", why)) << why;
    ::umask(mask);
    struct stat info;
    ASSERT_EQ(::stat(path("new.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t{0644});
}

// The folder's sync after the rename fails where the folder cannot be opened for reading (write
// and search permission only, for a process without the power to override it): the new file is
// in place, so the replacement counts as done, with one line. Exit status: 10 no such process,
// 11 refused, 12 wrong bytes, 13 not the one log line.
TEST_F(FileIoTest, AFailedSyncOfTheFolderAfterTheRenameIsOneLineNotAFailure) {
    const std::string folder = path("box");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string target = folder + "/marovane.png";
    write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0333), 0);
    ASSERT_EQ(::chmod(m_folder.dir().c_str(), 0711), 0);  // the way there, for that user
    const int status = testsupport::exitStatusOfChild([&] {
        // root reads any folder: a plain user's process is what meets the refusal.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        std::vector<std::string> lines;
        setLogSink([&lines](LogLevel, const std::string& line) { lines.push_back(line); });
        std::string why;
        if (!replaceFile(target, "new", why)) return 11;
        if (read(target) != "new") return 12;
        if (lines.size() != 1 || lines[0].find("cannot be synced") == std::string::npos ||
            lines[0].find(folder) == std::string::npos)
            return 13;
        return 0;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(status, 0) << "10: no plain user, 11: refused, 12: wrong bytes, 13: not the one log line";
    EXPECT_EQ(read(target), "new");
}

// A file larger than the memory the process may have (its address space limited in a child) is
// refused with its reason, and its descriptor is closed.
TEST_F(FileIoTest, AFileLargerThanMemoryIsRefusedWithItsReasonAndLeavesNoDescriptor) {
    if (testsupport::kAddressSanitizer) GTEST_SKIP() << "an address-space limit means nothing under AddressSanitizer";
    const std::string big = path("big");
    {
        std::ofstream(big) << "x";
    }
    std::filesystem::resize_file(big, std::uintmax_t{4} << 30);  // sparse: takes no disk
    const int status = testsupport::exitStatusOfChild([&] {
        auto descriptors = [] {
            return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
        };
        const auto before = descriptors();
        if (!testsupport::limitAddressSpace(std::size_t{64} << 20)) return 10;
        std::string bytes = "stale";
        std::string why;
        if (readWholeFile(big, bytes, why) != FileReadStatus::Failed) return 11;
        if (why != "too large to read into memory (4294967296 bytes)" || !bytes.empty()) return 12;
        if (descriptors() != before) return 13;
        return 0;
    });
    EXPECT_EQ(status, 0) << "10: no limit, 11: not refused, 12: not the reason, 13: a descriptor left open";
}

TEST_F(FileIoTest, TemporaryFilesOfEndedProcessesAreRemovedAndNoOtherFile) {
    // A process that has ended: its id is free.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended);
    const std::string mine = std::to_string(getpid());
    for (const std::string& name : {"settings.txt." + gone + "-0.tmp", "marovane.png." + gone + "-17.tmp"})
        write(path(name), "left by a killed save");
    std::filesystem::create_symlink(path("nothing"), path("settings.txt." + gone + "-3.tmp"));
    const std::set<std::string> kept = {
        "settings.txt." + mine + "-0.tmp",  // ours
        "settings.txt.1-0.tmp",             // a live process (init)
        "settings.txt",
        "notes.tmp",
        "settings.txt." + gone + ".tmp",
        "settings.txt.x" + gone + "-0.tmp",
        "settings.txt." + gone + "-0.tmpx",
        "settings.txt." + gone + "-.tmp",
    };
    for (const std::string& name : kept) write(path(name), "keep");
    std::filesystem::create_directory(path("folder." + gone + "-1.tmp"));
    std::set<std::string> expected = kept;
    expected.insert("folder." + gone + "-1.tmp");
    EXPECT_EQ(removeStaleTemporaryFiles(m_folder.dir()), 3);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(removeStaleTemporaryFiles(m_folder.dir() + "/"), 0);
}

}  // namespace
}  // namespace engine
