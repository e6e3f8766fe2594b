#include "engine/scene/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/scene/Director.h"

namespace engine {
namespace {

// A host that keeps real time waits in the hook, so it must come once per frame, after the
// frame's work, also for frames the stopped loop skips.
TEST(HeadlessHostTest, AfterFrameFollowsEveryFrame) {
    std::vector<std::uint64_t> framesSeen;
    HeadlessHostDef def;
    def.afterFrame = [&framesSeen] { framesSeen.push_back(Director::shared().frameCount()); };
    HeadlessHost host(def);
    ASSERT_TRUE(host.start());

    host.runFrames(2);
    host.runSeconds(2.0 / 60.0);
    EXPECT_EQ(framesSeen, (std::vector<std::uint64_t>{1, 2, 3, 4}));

    Director::shared().stopLoop();
    host.runFrames(2);
    EXPECT_EQ(framesSeen, (std::vector<std::uint64_t>{1, 2, 3, 4, 4, 4}));
}

}  // namespace
}  // namespace engine
