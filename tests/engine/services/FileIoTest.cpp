#include "engine/services/FileIo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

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

}  // namespace
}  // namespace engine
