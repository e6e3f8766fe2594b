#include "game/shell/NativeLauncher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TestJvm.h"
#include "engine/base/Log.h"

namespace {

// The activity on this program's class path lacks one of the two methods (named by the build) and
// has the other. Right after each bridge call, before anything else touches the VM, no Java
// exception may be pending: the next JNI call of the thread would otherwise run with it.
TEST(NativeLauncherMissingMethodTest, LogsTheClassAndMethodAndLeavesNoPendingException) {
    ASSERT_NE(testjvm::vm(), nullptr);
    const std::string missing = MAROVANE_TEST_MISSING_METHOD;
    ASSERT_TRUE(missing == "onOpenURL" || missing == "onOpenTweetDialog") << missing;
    struct Call {
        const char* method;
        std::function<void()> run;
    };
    const Call calls[] = {
        {"onOpenURL", [] { EXPECT_TRUE(NativeLauncher::openURL("https://example.com/")); }},
        {"onOpenTweetDialog", [] { NativeLauncher::openTweetDialog("text", "/path"); }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.method);
        std::vector<std::pair<engine::LogLevel, std::string>> lines;
        auto previous = engine::setLogSink(
            [&](engine::LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
        call.run();
        const bool pending = testjvm::mainEnv()->ExceptionCheck();
        engine::setLogSink(previous);
        if (pending) testjvm::mainEnv()->ExceptionClear();  // so that the next case starts clean

        EXPECT_FALSE(pending);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, engine::LogLevel::Debug);
        if (call.method == missing) {
            EXPECT_EQ(lines[0].second, std::string("failed:Method could not be found... ClassName[") +
                                           settings::kActivityClass + "] Method[" + missing + "]");
        } else {
            EXPECT_EQ(lines[0].second, "Call Method Finish");
        }
    }
}

}  // namespace
