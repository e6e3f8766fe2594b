/*
 * Calls NativeLauncher against a real Java VM and compares the UTF-16 strings the Java activity
 * recorded with what each call was given. The fixture empties that record before a test runs, so a
 * later testjvm::takeCalls returns the calls of the current test only. Tests that look at the log
 * put their own sink in place through LogCapture. The cases also cover thread attachment, running
 * with no VM held, malformed UTF-8 and local references piling up on the main thread.
 */
#include "game/shell/NativeLauncher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestJvm.h"
#include "engine/base/Log.h"
#include "engine/services/JavaVmHolder.h"

namespace {

// The sink keeps a pointer to this object, so the object must stay where it was built. The
// destructor puts the former sink back even when an ASSERT leaves the test early.
struct LogCapture {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    engine::LogSink previous;
    LogCapture() {
        previous = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            lines.emplace_back(level, text);
        });
    }
    ~LogCapture() { engine::setLogSink(previous); }
};

class NativeLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal check returns from SetUp at once, so takeCalls below is not reached with a null
        // environment.
        ASSERT_NE(testjvm::vm(), nullptr) << "the test JVM did not start";
        // Drops what earlier tests left behind: AnAttachedThreadStaysAttached, for one, never
        // takes the call it makes.
        testjvm::takeCalls();
    }
};

// Japanese text in UTF-8 and the UTF-16 the Java side must receive.
const char* const kShareText = "おっさんが空を飛ぶ！ https://example.com/a?b=1&c=2\n";
const char16_t* const kShareText16 = u"おっさんが空を飛ぶ！ https://example.com/a?b=1&c=2\n";

TEST_F(NativeLauncherTest, OpenUrlReachesJavaUnchangedAndLogsFinish) {
    LogCapture log;
    EXPECT_TRUE(NativeLauncher::openURL("https://example.com/店?q=空"));
    const auto calls = testjvm::takeCalls();
    // Fatal on purpose, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], u"onOpenURL|https://example.com/店?q=空");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, engine::LogLevel::Debug);
    EXPECT_EQ(log.lines[0].second, "Call Method Finish");
}

TEST_F(NativeLauncherTest, TweetDialogGetsTheTextFirstAndThePathSecond) {
    NativeLauncher::openTweetDialog(kShareText, "/tmp/writable/marovane2.png");
    const auto calls = testjvm::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::u16string(u"onOpenTweetDialog|") + kShareText16 + u"|/tmp/writable/marovane2.png");
}

TEST_F(NativeLauncherTest, AnAttachedThreadStaysAttached) {
    NativeLauncher::openURL("https://example.com/");
    JNIEnv* env = nullptr;
    // GetEnv only asks and does not attach, so JNI_OK shows that openURL left the main thread as
    // JNI_CreateJavaVM had set it up.
    EXPECT_EQ(testjvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    EXPECT_EQ(env, testjvm::mainEnv());
}

TEST_F(NativeLauncherTest, AFreshThreadIsAttachedForTheCallOnly) {
    jint before = 0;
    jint after = 0;
    bool result = false;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        before = testjvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        result = NativeLauncher::openURL("https://example.com/from-worker");
        NativeLauncher::openTweetDialog("t", "/p");
        after = testjvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    });
    // The worker writes plain variables; joining it first makes them readable here without a lock.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_TRUE(result);
    EXPECT_EQ(after, JNI_EDETACHED);
    const auto calls = testjvm::takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], u"onOpenURL|https://example.com/from-worker");
    EXPECT_EQ(calls[1], u"onOpenTweetDialog|t|/p");
}

TEST_F(NativeLauncherTest, NoVmHeldBehavesLikeAFailedAttach) {
    LogCapture log;
    // The holder is shared by the whole process, so the real VM goes back in before the checks and
    // later tests find it again. takeCalls works either way, since it uses the environment kept by
    // testjvm.
    engine::JavaVmHolder::setJavaVm(nullptr);
    const bool result = NativeLauncher::openURL("https://example.com/");
    NativeLauncher::openTweetDialog("t", "/p");
    engine::JavaVmHolder::setJavaVm(testjvm::vm());
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(testjvm::takeCalls().empty());
}

TEST_F(NativeLauncherTest, OutsideBytesNeverReachJavaAsBrokenStrings) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    // The expected strings fix how many U+FFFD each fault yields. C0 AF gives two, one per byte,
    // while ED A0 80 and F4 90 80 80 give one for the whole sequence. The valid U+1F600 must
    // arrive as the surrogate pair D83D DE00.
    const Case cases[] = {
        {"supplementary character", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence at the end", "a\xE3\x81", u"a\uFFFD"},
        {"overlong encoding of '/'", "a\xC0\xAFz", u"a\uFFFD\uFFFDz"},
        {"encoded surrogate", "a\xED\xA0\x80z", u"a\uFFFDz"},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80z", u"a\uFFFDz"},
        {"invalid lead byte", "a\xFFz", u"a\uFFFDz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(NativeLauncher::openURL(c.utf8.c_str()));
        const auto calls = testjvm::takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], u"onOpenURL|" + c.expected);
    }
}

TEST_F(NativeLauncherTest, ManyCallsFromTheMainThreadLeakNoLocalReferences) {
    // -Xcheck:jni reports a thread whose local references outgrow their capacity on standard
    // output; the main thread never returns to Java, so a leaked reference would pile up here.
    LogCapture quiet;
    // Sends text already buffered to the real output before descriptor 1 changes hands.
    std::fflush(stdout);
    char path[] = "/tmp/marovane-jni-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const int saved = dup(1);
    // Redirecting the descriptor, not the stdio stream, also catches what the VM writes by itself.
    dup2(fd, 1);
    for (int i = 0; i < 10000; ++i) {
        NativeLauncher::openURL("https://example.com/");
        NativeLauncher::openTweetDialog("text", "/path");
    }
    // Must come before the descriptor is switched back, or buffered text would miss the file that
    // is searched below.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(fd);
    // Empties the record of 20,000 calls (10,000 rounds of two) so that the next test does not
    // inherit it.
    testjvm::takeCalls();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    EXPECT_EQ(text.str().find("local refs"), std::string::npos) << text.str().substr(0, 400);
    JNIEnv* env = testjvm::mainEnv();
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
