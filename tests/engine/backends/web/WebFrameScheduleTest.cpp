#include "engine/backends/web/WebFrameSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double kInterval = 1000.0 / 60.0;

struct Display {
    double periodMs;
    double jitterMs = 0;        // animation frames alternate this much early and late
    double workMs = 2;          // a frame's work
    int slowFrame = -1;         // this game frame takes slowMs instead
    double slowMs = 0;
};

// Start times of the game frames over ten seconds of animation frames.
std::vector<double> frameStarts(const Display& display) {
    WebFrameSchedule schedule(kInterval);
    std::vector<double> starts;
    double busyUntil = -1e9;
    for (int i = 0; i * display.periodMs < 10000.0; ++i) {
        double now = i * display.periodMs + ((i % 2) ? display.jitterMs : -display.jitterMs);
        if (now < busyUntil) continue;  // the page was still busy: this animation frame never came
        if (!schedule.due(now)) continue;
        const bool slow = static_cast<int>(starts.size()) == display.slowFrame;
        starts.push_back(now);
        busyUntil = now + (slow ? display.slowMs : display.workMs);
        schedule.frameDone(busyUntil);
    }
    return starts;
}

TEST(WebFrameScheduleTest, RunsSixtyFramesASecondOnEveryDisplayAtMost) {
    struct Case {
        const char* what;
        Display display;
        int atLeast;
        int atMost;
    };
    const std::vector<Case> cases = {
        {"60 Hz", {1000.0 / 60.0}, 599, 601},
        {"60 Hz whose frames waver by 2 ms", {1000.0 / 60.0, 2.0}, 599, 601},
        {"59.94 Hz: a little slower, never faster", {1000.0 / 59.94}, 595, 600},
        {"75 Hz", {1000.0 / 75.0}, 560, 601},
        {"90 Hz", {1000.0 / 90.0}, 590, 601},
        {"120 Hz", {1000.0 / 120.0}, 599, 601},
        {"144 Hz", {1000.0 / 144.0}, 590, 601},
        {"240 Hz", {1000.0 / 240.0}, 595, 601},
        {"30 Hz: the game runs at half speed, never skips time", {1000.0 / 30.0}, 299, 301},
    };
    for (const Case& c : cases) {
        const std::vector<double> starts = frameStarts(c.display);
        EXPECT_GE(static_cast<int>(starts.size()), c.atLeast) << c.what;
        EXPECT_LE(static_cast<int>(starts.size()), c.atMost) << c.what;
        // No second ever holds more than 61 frames.
        for (std::size_t i = 0; i + 61 < starts.size(); ++i)
            EXPECT_GE(starts[i + 61] - starts[i], 1000.0 - WebFrameSchedule::kEarlyToleranceMs) << c.what;
    }
}

TEST(WebFrameScheduleTest, ASlowFrameDelaysTheGameWithoutHurriedFramesAfterIt) {
    Display display{1000.0 / 60.0};
    display.slowFrame = 100;
    display.slowMs = 250;
    const std::vector<double> starts = frameStarts(display);
    const double slowEnd = starts[100] + 250;
    // The next frame comes at the first animation frame after it, then one per interval again.
    ASSERT_GT(starts.size(), 120u);
    EXPECT_LT(starts[101] - slowEnd, 1000.0 / 60.0 + 0.001);
    for (std::size_t i = 102; i < 120; ++i) EXPECT_GE(starts[i] - starts[i - 1], 1000.0 / 60.0 - 0.001) << i;
    // The quarter second is lost to the game, not made up.
    EXPECT_LE(static_cast<int>(starts.size()), 601 - 14);
}

TEST(WebFrameScheduleTest, ARestartBeginsTheScheduleAtTheNextFrame) {
    WebFrameSchedule schedule(kInterval);
    ASSERT_TRUE(schedule.due(0));
    schedule.frameDone(2);
    EXPECT_FALSE(schedule.due(8));
    schedule.restart();  // back from a hidden page, much later
    EXPECT_TRUE(schedule.due(60000));
    schedule.frameDone(60002);
    EXPECT_FALSE(schedule.due(60008));
    EXPECT_TRUE(schedule.due(60000 + kInterval));
}

}  // namespace
}  // namespace engine
