#include "engine/backends/desktop/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr std::uint64_t kTicksPerSecond = 1'000'000'000;  // a nanosecond counter
constexpr double kInterval = 1.0 / 60.0;

// Runs frames whose work takes the given ticks, each waiting as the host does, and returns the
// ticks at which every frame started.
std::vector<std::uint64_t> frameStarts(const std::vector<std::uint64_t>& workTicks, std::uint64_t start = 5000) {
    FramePacer pacer(kTicksPerSecond, kInterval, start);
    std::vector<std::uint64_t> starts{start};
    std::uint64_t now = start;
    for (std::uint64_t work : workTicks) {
        now += work;
        now = std::max(now, pacer.nextFrameStart(now));
        starts.push_back(now);
    }
    return starts;
}

TEST(FramePacerTest, IntervalIsRoundedUp) {
    EXPECT_EQ(FramePacer(kTicksPerSecond, kInterval, 0).frameTicks(), 16'666'667u);
    EXPECT_EQ(FramePacer(1000, kInterval, 0).frameTicks(), 17u);
    EXPECT_EQ(FramePacer(60, kInterval, 0).frameTicks(), 1u);
}

TEST(FramePacerTest, FastFramesRunAtExactlySixtyPerSecond) {
    // A 144 Hz display or an idle scene: every frame's work takes almost nothing.
    const std::vector<std::uint64_t> starts = frameStarts(std::vector<std::uint64_t>(600, 1000));
    const std::uint64_t ticks = FramePacer(kTicksPerSecond, kInterval, 0).frameTicks();
    for (std::size_t i = 1; i < starts.size(); ++i) ASSERT_EQ(starts[i] - starts[i - 1], ticks) << "frame " << i;
    // 600 frames take ten seconds (plus the rounding of a nanosecond per frame), never less.
    EXPECT_GE(starts.back() - starts.front(), 10 * kTicksPerSecond);
    EXPECT_LT(starts.back() - starts.front(), 10 * kTicksPerSecond + 1000);
}

TEST(FramePacerTest, LateFramesDelayTheScheduleAndAreNeverMadeUp) {
    const std::uint64_t f = FramePacer(kTicksPerSecond, kInterval, 0).frameTicks();
    // Mixed work: short frames, a frame of 3.5 intervals, one just over an interval, more short ones.
    const std::vector<std::uint64_t> work = {f / 10, f / 2, f * 7 / 2, f / 10, f + 1, f / 10, f / 10, 0, f - 1, f, f / 3};
    const std::vector<std::uint64_t> starts = frameStarts(work);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        EXPECT_GE(starts[i] - starts[i - 1], f) << "never closer than one interval";
        EXPECT_EQ(starts[i] - starts[i - 1], std::max(f, work[i - 1])) << "and no later than its work needs";
    }
}

}  // namespace
}  // namespace engine
