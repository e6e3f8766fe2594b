// The animation data in the resource folder against what the scenes rely on: the logo shows two
// seconds before its first event; every flame pose fits its 40-point cell and is centred on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonDataStore.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// Both tests need a running scene, because a skeleton node plays only while it is on stage.
class ShippedAnimationsTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = runEmptyScene();
    }
    void TearDown() override {
        // The fixture gives up its reference before the base class tears down, so it does not keep
        // the scene alive past that point.
        scene.reset();
        HeadlessTest::TearDown();
    }
    RefPtr<Scene> scene;
};

TEST_F(ShippedAnimationsTest, TheLogoStartsAfterTwoSecondsAndOnlyOnce) {
    ASSERT_TRUE(SkeletonDataStore::shared().loadFile("Rogo/Rogo/Rogo.ExportJson"));
    RefPtr<SkeletonNode> logo(SkeletonNode::create("Rogo"));
    ASSERT_TRUE(logo->hasArmature());
    logo->play("Rogo");
    logo->setScale(1.5f);
    logo->setPosition(240, 427);
    std::vector<std::uint64_t> starts;
    logo->setMovementEventCallback([&](SkeletonNode*, MovementEvent event, const std::string&) {
        if (event == MovementEvent::Start) starts.push_back(director().frameCount());
    });
    scene->addChild(logo.get());
    // Read after the node is added but before any frame runs, so the node's first update is frame
    // entered + 1.
    const std::uint64_t entered = director().frameCount();
    // No frame has run yet, so this size comes from the pose the node shows on entry.
    EXPECT_GT(logo->contentSize().width, 0.0f);
    EXPECT_GT(logo->contentSize().height, 0.0f);
    // Three seconds go one second past the expected start, which leaves room for a wrong second
    // Start to show up.
    runSeconds(3.0);
    ASSERT_EQ(starts.size(), 1u);
    // At 60 frames a second, 120 updates are the two seconds that the logo stays up before its
    // Start.
    EXPECT_EQ(starts[0] - entered, 120u);
}

TEST_F(ShippedAnimationsTest, EveryFlamePoseFitsItsCellCentredOnThePosition) {
    ASSERT_TRUE(SkeletonDataStore::shared().loadFile("back/Hono/Hono.ExportJson"));
    for (const char* movement : {"Hono1", "Hono2"}) {
        SCOPED_TRACE(movement);
        RefPtr<SkeletonNode> flame(SkeletonNode::create("Hono"));
        ASSERT_TRUE(flame->hasArmature());
        flame->play(movement);
        flame->setPosition(60, 500);
        int loops = 0;
        flame->setMovementEventCallback([&](SkeletonNode*, MovementEvent event, const std::string&) {
            if (event == MovementEvent::LoopComplete) ++loops;
        });
        scene->addChild(flame.get(), 5, 1000);
        // The size and box are read after every single frame, so a pose that leaves the cell for
        // just one frame still fails.
        for (int frame = 0; frame < 130; ++frame) {
            runFrames(1);
            const Size size = flame->contentSize();
            const Rect box = flame->boundingBox();
            ASSERT_GT(size.height, 20.0f) << "frame " << frame;
            ASSERT_LE(size.width, 40.0f) << "frame " << frame;
            ASSERT_LE(size.height, 40.0f) << "frame " << frame;
            // The node is not scaled, so the middle of its box may stray at most half a point from
            // the position (60, 500).
            ASSERT_NEAR(box.getMidX(), 60.0f, 0.5f) << "frame " << frame;
            ASSERT_NEAR(box.getMidY(), 500.0f, 0.5f) << "frame " << frame;
        }
        EXPECT_GE(loops, 2);  // it keeps looping
        // The next movement gets a fresh node, and this one leaves the stage first so that the two
        // never play together.
        flame->removeFromParent();
    }
}

}  // namespace
}  // namespace engine
