/*
 * Checks SettingsStore against real files: round trips, damaged content, places that cannot be
 * read or written, concurrent writers and a process killed in the middle of a flush. The fixture
 * gives each test its own folder and collects log lines, so tests can demand exactly one line for
 * a problem and none for normal use. Values live in memory until flush() or seed() writes the
 * file; a second store, or SettingsStore::readFile, then shows what reached the disk. The
 * concurrency and kill tests fork children that report through exit status, since a child's memory
 * is separate from the test's. The shared store, the log sink and the flush observer are
 * process-wide and are restored after use.
 */
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnreadableFiles.h"

namespace engine {
namespace {

// Gives each test a private folder, a settings path inside it that does not exist yet, and a
// capture of everything logged.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/marovane-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = m_dir + "/" + SettingsStore::kFileName;
        // The sink captures this, so TearDown has to put the old one back before the fixture is
        // destroyed.
        m_previousSink = setLogSink([this](LogLevel, const std::string& line) { m_lines.push_back(line); });
    }
    void TearDown() override {
        setLogSink(m_previousSink);
        std::filesystem::remove_all(m_dir);
    }
    // Bypasses the store, so a test can plant bytes that the store would not write itself.
    void writeRaw(const std::string& bytes) {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The names in the test's folder: a temporary file left behind shows here.
    std::set<std::string> names() const { return testsupport::namesIn(m_dir); }

    std::string m_dir;
    std::string m_path;
    std::vector<std::string> m_lines;
    LogSink m_previousSink;
};

TEST_F(SettingsStoreTest, AbsentKeysReadAsTheDefaultAndWritesReadBackAtOnce) {
    SettingsStore store(m_path);
    EXPECT_EQ(store.getInt("FIRSTFLG", 0), 0);
    // The first read did not store its default: asking again with another default returns that
    // one.
    EXPECT_EQ(store.getInt("FIRSTFLG", 5), 5);
    store.setInt("FIRSTFLG", 1);
    EXPECT_EQ(store.getInt("FIRSTFLG", 0), 1);
    EXPECT_TRUE(m_lines.empty()) << "a missing file is a first run, not damage";
}

TEST_F(SettingsStoreTest, AnyThirtyTwoBitValueSurvivesAFlushIntoANewProcess) {
    // Includes both ends of the 32-bit range, where parsing or negating a number is most likely to
    // overflow.
    const std::vector<std::int32_t> values = {0, 1, -1, 4, 5, 1000, INT32_MAX, INT32_MIN, INT32_MIN + 1, 123456789};
    {
        SettingsStore store(m_path);
        for (std::size_t i = 0; i < values.size(); ++i) store.setInt("KEY" + std::to_string(i), values[i]);
        store.setInt("REVIEWCNT", 4);
        // Space, '=', newline and '%' in a key could be confused with the syntax of a KEY=value
        // line, so they have to survive writing and parsing unchanged.
        store.setInt("odd key=with\nbytes%", -7);
        ASSERT_TRUE(store.flush());
    }
    // A second store has nothing but the file to go on. The fallback 42 is not among the values,
    // so a lost key cannot pass as a stored one.
    SettingsStore reread(m_path);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(reread.getInt("KEY" + std::to_string(i), 42), values[i]);
    }
    EXPECT_EQ(reread.getInt("REVIEWCNT", 0), 4);
    EXPECT_EQ(reread.getInt("odd key=with\nbytes%", 0), -7);
    EXPECT_TRUE(m_lines.empty());
}

// Destroying a store does not flush it. SYOKAI comes back because it was flushed, FIRSTFLG because
// of neither the destructor nor the earlier flush.
TEST_F(SettingsStoreTest, UnflushedValuesAreNotStored) {
    {
        SettingsStore store(m_path);
        store.setInt("SYOKAI", 1);
        ASSERT_TRUE(store.flush());
        store.setInt("FIRSTFLG", 1);  // a process that ends before the flush stores nothing
    }
    SettingsStore reread(m_path);
    EXPECT_EQ(reread.getInt("SYOKAI", 0), 1);
    EXPECT_EQ(reread.getInt("FIRSTFLG", 0), 0);
}

TEST_F(SettingsStoreTest, DamagedFileReadsAsDefaultsWithOneLogLineAndTheNextFlushReplacesIt) {
    const std::string good = formatSettingsFile({{"FIRSTFLG", 1}, {"SOUNDFLG", 1}});
    std::string flipped = good;
    flipped[flipped.find("=1") + 1] = '7';  // bit rot in a value: the checksum no longer matches
    // Each entry breaks the file in one way. 2147483648 is one more than INT32_MAX. The NUL case
    // passes its length, 20 bytes for the first line and 5 for the rest, because a plain C string
    // would end at the NUL.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02garbage\xff\n"},
        {"truncated", good.substr(0, good.size() - 5)},
        {"no checksum", good.substr(0, good.find("checksum"))},
        {"checksum mismatch", flipped},
        {"trailing bytes", good + "x"},
        {"value out of range", "marovane-settings 1\nA=2147483648\nchecksum 00000000\n"},
        {"NUL bytes", std::string("marovane-settings 1\nA=1\0\n", 25)},
        {"too big", std::string(kSettingsFileMaxBytes + 10, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(c.bytes);
        // Cleared for each case, so that the count of one below covers this store alone, however
        // many keys are read from it.
        m_lines.clear();
        SettingsStore store(m_path);
        EXPECT_EQ(store.getInt("FIRSTFLG", 0), 0);
        EXPECT_EQ(store.getInt("SOUNDFLG", 0), 0);
        ASSERT_EQ(m_lines.size(), 1u);
        EXPECT_NE(m_lines[0].find("damaged"), std::string::npos) << m_lines[0];

        store.setInt("SOUNDFLG", 1);
        ASSERT_TRUE(store.flush());
        const auto stored = SettingsStore::readFile(m_path);
        ASSERT_TRUE(stored.has_value());
        // Exactly one key: the flush writes what was set since, and nothing is salvaged from the
        // damaged content.
        EXPECT_EQ(*stored, (SettingsValues{{"SOUNDFLG", 1}}));
    }
}

TEST_F(SettingsStoreTest, UnreadableOrUnwritablePlacesFallBackWithALogLine) {
    std::filesystem::create_directory(m_path);  // a folder where the file should be
    SettingsStore store(m_path);
    EXPECT_EQ(store.getInt("FIRSTFLG", 0), 0);
    EXPECT_EQ(m_lines.size(), 1u);
    store.setInt("FIRSTFLG", 1);
    // Reading and flushing each owe one line of their own, so they are counted separately.
    m_lines.clear();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(store.getInt("FIRSTFLG", 0), 1) << "the value stays in memory";
    // The one name left is the folder planted at the start of the test.
    EXPECT_EQ(names(), (std::set<std::string>{SettingsStore::kFileName})) << "no temporary file is left";
}

// The flush observer (a platform keeping a copy of the file elsewhere) is told of every flush that
// wrote the file, with exactly the bytes that are now on disk, and of no other.
TEST_F(SettingsStoreTest, FlushObserverGetsTheBytesOfEveryWrittenFlushOnly) {
    std::vector<std::pair<std::string, std::string>> told;
    // The bytes arrive as a view, so they are copied into a string to be compared after the call.
    SettingsStore::setFlushObserver(
        [&told](const std::string& path, std::string_view bytes) { told.emplace_back(path, std::string(bytes)); });
    SettingsStore store(m_path);
    store.setInt("SOUNDFLG", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("FIRSTFLG", 1);
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(told.size(), 2u);
    std::ifstream in(m_path, std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path and the bytes of the latest flush match the file. The first notification still
    // holds SOUNDFLG alone, as it was before the second key was set.
    EXPECT_EQ(told.back(), std::make_pair(m_path, onDisk));
    EXPECT_EQ(parseSettingsFile(told.front().second), (SettingsValues{{"SOUNDFLG", 1}}));

    std::filesystem::remove(m_path);
    std::filesystem::create_directory(m_path);  // the next flush cannot write
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(told.size(), 2u);
    // The observer is static and refers to the local told, so it must be removed before this test
    // returns.
    SettingsStore::setFlushObserver(nullptr);
}

// Only a regular file is read: a FIFO or a device in the file's place never blocks the game and
// reads as defaults with one log line naming it; the next flush puts a settings file there.
TEST_F(SettingsStoreTest, WhatIsNotARegularFileReadsAsDefaultsWithoutBlocking) {
    testsupport::BlockingWatchdog watchdog;
    std::vector<testsupport::UnreadableFile> places =
        testsupport::makeUnreadableFiles(m_dir, SettingsStore::kFileName);
    std::filesystem::create_directories(m_dir + "/device");
    // Reading /dev/zero never reaches an end, so a store that followed this link and read until
    // the end of the file would hang.
    std::filesystem::create_symlink("/dev/zero", m_dir + "/device/" + SettingsStore::kFileName);
    places.push_back({"a link to a device", m_dir + "/device/" + SettingsStore::kFileName, "device"});
    for (const testsupport::UnreadableFile& place : places) {
        SCOPED_TRACE(place.kind);
        m_lines.clear();
        SettingsStore store(place.path);
        EXPECT_EQ(store.getInt("FIRSTFLG", 7), 7);
        ASSERT_EQ(m_lines.size(), 1u);
        EXPECT_NE(m_lines[0].find(place.path), std::string::npos) << m_lines[0];
        // The line has to name the kind of obstacle as well as the path.
        EXPECT_NE(m_lines[0].find(place.reason), std::string::npos) << m_lines[0];
        // No settings file can be put in these places, so the flush half of the test is skipped
        // for them.
        if (place.path == "/proc/self/mem" || std::filesystem::is_directory(place.path))
            continue;

        store.setInt("FIRSTFLG", 1);
        ASSERT_TRUE(store.flush());
        // Reading the values back shows that the flush replaced the FIFO or link itself; bytes
        // written into a device could not be read again.
        EXPECT_EQ(SettingsStore::readFile(place.path), (SettingsValues{{"FIRSTFLG", 1}}));
    }
}

// A link planted where a flush writes cannot make it write another file.
TEST_F(SettingsStoreTest, AFlushNeverWritesThroughAPlantedLink) {
    const std::string victim = m_dir + "/victim";
    std::ofstream(victim) << "keep me";
    // Planted under the settings path plus ".tmp". A flush that opened this name and followed the
    // link would overwrite victim.
    std::filesystem::create_symlink(victim, m_path + ".tmp");
    SettingsStore store(m_path);
    store.setInt("SOUNDFLG", 1);
    ASSERT_TRUE(store.flush());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep me");
    EXPECT_EQ(SettingsStore::readFile(m_path), (SettingsValues{{"SOUNDFLG", 1}}));
    // Renaming the planted link into place would also leave victim untouched, but the settings
    // file would then be a link.
    EXPECT_FALSE(std::filesystem::is_symlink(m_path));
}

// Two instances flushing into one folder: a reader meanwhile finds a whole settings file every
// time, and every flush of both succeeds.
TEST_F(SettingsStoreTest, TwoInstancesOnOneFolderNeverShowAnEmptyOrPartialFile) {
    {
        SettingsStore store(m_path);
        // Seeded before the fork, so the very first read below already has a file to find.
        ASSERT_TRUE(store.seed({{"INSTANCE", 0}}));
    }
    constexpr int kFlushes = 1500;
    std::vector<pid_t> children;
    for (int instance = 1; instance <= 2; ++instance) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store(m_path);
            bool allFlushed = true;
            for (int i = 0; i < kFlushes; ++i) {
                store.setInt("INSTANCE", instance);
                store.setInt("FLUSH", i);
                // flush() stands on the left so that it still runs after an earlier failure; the
                // other order would skip it.
                allFlushed = store.flush() && allFlushed;
            }
            // _exit ends the child without running the fixture's TearDown or the rest of gtest,
            // which would delete the folder the others are using. Code 3 tells the parent that a
            // flush failed.
            _exit(allFlushed ? 0 : 3);
        }
        children.push_back(child);
    }
    int reads = 0;
    int badReads = 0;
    std::size_t running = children.size();
    while (running > 0) {
        const auto values = SettingsStore::readFile(m_path);
        ++reads;
        // INSTANCE is in the seed and in every flush, so a file without it is as wrong as one that
        // cannot be parsed.
        if (!values || values->count("INSTANCE") == 0)
            ++badReads;
        for (pid_t& child : children) {
            int status = 0;
            // WNOHANG keeps the reads going while the children work. The test for child > 0
            // matters: waitpid(-1) means "any child" and returns -1 when none is left, which would
            // equal the marker and lower running twice.
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a flush failed: " << status;
                child = -1;
                --running;
            }
        }
    }
    EXPECT_EQ(badReads, 0) << "of " << reads << " reads";
    const auto last = SettingsStore::readFile(m_path);
    ASSERT_TRUE(last.has_value());
    // Whichever child wrote last, its final flush carried i = 1499.
    EXPECT_EQ(last->at("FLUSH"), kFlushes - 1);
    EXPECT_EQ(names(), (std::set<std::string>{SettingsStore::kFileName}));
}

TEST_F(SettingsStoreTest, SeedStartsFromChosenStoredValues) {
    SettingsStore store(m_path);
    ASSERT_TRUE(store.seed({{"REVIEWCNT", 3}, {"REVIEWNO", 0}}));
    EXPECT_EQ(store.getInt("REVIEWCNT", 0), 3);
    EXPECT_EQ(SettingsStore::readFile(m_path), (SettingsValues{{"REVIEWCNT", 3}, {"REVIEWNO", 0}}));
    // seed() writes the file itself, which counts as one flush.
    EXPECT_EQ(store.flushCount(), 1);
}

TEST_F(SettingsStoreTest, SharedStoreFollowsTheWritableFolder) {
    // The shared Files object outlives this test, and the folders used here are removed by
    // TearDown, so the old folder is restored at the end.
    const std::string previous = Files::shared().writableDir();
    const std::string first = m_dir + "/first/";
    const std::string second = m_dir + "/second/";
    Files::shared().setWritableDir(first);
    SettingsStore::shared().setInt("SYOKAI", 1);
    ASSERT_TRUE(SettingsStore::shared().flush());
    EXPECT_EQ(SettingsStore::readFile(first + SettingsStore::kFileName), (SettingsValues{{"SYOKAI", 1}}));

    Files::shared().setWritableDir(second);  // a new folder: a fresh store, nothing carried over
    EXPECT_EQ(SettingsStore::shared().filePath(), second + SettingsStore::kFileName);
    EXPECT_EQ(SettingsStore::shared().getInt("SYOKAI", 0), 0);

    // The store is read afresh from the first folder, where SYOKAI was flushed as 1.
    Files::shared().setWritableDir(first);  // and back: what was flushed there
    EXPECT_EQ(SettingsStore::shared().getInt("SYOKAI", 0), 1);

    // An explicit open() takes precedence over the writable folder until openInWritableDir(),
    // which the last line calls so that later tests see the following behaviour again.
    SettingsStore::shared().open(m_path);  // pinned: the folder no longer matters
    Files::shared().setWritableDir(second);
    EXPECT_EQ(SettingsStore::shared().filePath(), m_path);
    EXPECT_TRUE(m_lines.empty());

    Files::shared().setWritableDir(previous);
    SettingsStore::shared().openInWritableDir();
}

// A process killed at any moment of a flush leaves the old or the new values, never a mix.
TEST_F(SettingsStoreTest, SurvivesAProcessKilledDuringAFlush) {
    constexpr int kKeys = 3000;  // a file of about 50 KB, so that kills land inside writes
    // Every value encodes its generation: key K5 of generation 2 is 200005. As k stays below
    // 100000, dividing by 100000 gives the generation back, and a file mixing two generations
    // cannot equal the map for either.
    auto valuesFor = [](std::int32_t generation) {
        SettingsValues values;
        for (int k = 0; k < kKeys; ++k) values["K" + std::to_string(k)] = generation * 100000 + k;
        return values;
    };
    {
        SettingsStore store(m_path);
        ASSERT_TRUE(store.seed(valuesFor(0)));
    }
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // The child reports over this pipe once its store is open, so the delay below is measured
        // from the start of its flushing and not from the fork.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child flushes generation after generation until it is killed. No logging, no
            // gtest: only the store and raw writes.
            close(ready[0]);
            SettingsStore store(m_path);
            if (write(ready[1], "r", 1) != 1) _exit(2);
            // The loop has no normal end, so the child cannot fall through into the parent's half
            // of the test.
            for (std::int32_t generation = 1;; ++generation) {
                for (int k = 0; k < kKeys; ++k) store.setInt("K" + std::to_string(k), generation * 100000 + k);
                if (!store.flush()) _exit(3);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes read()
        // return 0 and fail the test instead of blocking it.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // From 1 ms in round 0 to 33.3 ms in round 19.
        usleep(static_cast<useconds_t>(1000 + round * 1700));  // a different moment each round
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Exit codes 2 and 3 mean the child failed by itself, in which case the round did not test
        // a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        m_lines.clear();
        SettingsStore reread(m_path);
        // A torn file would be logged as damaged. The message calls front() only when the check
        // fails, and then the list is not empty.
        EXPECT_TRUE(m_lines.empty()) << m_lines.front();
        const std::int32_t generation = reread.getInt("K0", -1) / 100000;
        ASSERT_GE(generation, 0);
        // All 3000 keys must belong to the generation found in K0; generation 0 is the seed, still
        // there if no flush finished.
        EXPECT_EQ(reread.values(), valuesFor(generation));
    }
}

}  // namespace
}  // namespace engine
