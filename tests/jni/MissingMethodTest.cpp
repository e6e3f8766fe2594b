#include "game/shell/NativeLauncher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TestJvm.h"
#include "engine/base/Log.h"

namespace {

// The activity on this program's class path has onOpenTweetDialog but no onOpenURL.
TEST(NativeLauncherMissingMethodTest, LogsTheClassAndMethodAndLeavesNoPendingException) {
    ASSERT_NE(testjvm::vm(), nullptr);
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    auto previous = engine::setLogSink(
        [&](engine::LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
    const bool result = NativeLauncher::openURL("https://example.com/");
    NativeLauncher::openTweetDialog("text", "/path");
    engine::setLogSink(previous);

    EXPECT_TRUE(result);
    EXPECT_FALSE(testjvm::mainEnv()->ExceptionCheck());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Debug);
    EXPECT_EQ(lines[0].second, std::string("failed:Method could not be found... ClassName[") +
                                   settings::kActivityClass + "] Method[onOpenURL]");
    EXPECT_EQ(lines[1].second, "Call Method Finish");
}

}  // namespace
