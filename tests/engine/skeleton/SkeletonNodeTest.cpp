/*
 * Checks the skeleton node on a running scene: when its events arrive, what its box covers, what
 * it draws, and how it behaves when paused, removed or given unknown names. The fixture writes one
 * small armature with two pictures, loads it into the shared store and starts an empty scene. A
 * test then adds nodes, steps whole frames with runFrames and compares events stamped with the
 * director's frame count. Playback moves only through those frames, so the number of frames run
 * decides the pose.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonDataStore.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// "NodeFlame": a 40x40-point body (80x80 pixels) at the origin and a 10x10 spark on top of it
// that rises 10 points over "Rise" and fades out over its last frames.
const char* kData = R"({
  "format": "marovane-skeleton", "version": 1, "frameRate": 60,
  "armatures": [{
    "name": "NodeFlame",
    "parts": [
      {"name": "spark", "picture": "spark.png", "z": 1, "y": 20},
      {"name": "body", "picture": "body.png"}
    ],
    "movements": [
      {"name": "Blend2Run3", "frames": 3, "blendFrames": 2},
      {"name": "Instant", "frames": 1},
      {"name": "Loop4", "frames": 4, "loop": true,
       "tracks": {"spark": [{"frame": 0, "y": 20}, {"frame": 4, "y": 24}]}},
      {"name": "Rise", "frames": 10,
       "tracks": {"spark": [{"frame": 0, "y": 20}, {"frame": 10, "y": 30, "opacity": 0}]}}
    ]
  }]
})";

// One callback as it arrived, stamped with the director's frame count at that moment so tests can
// measure distances in frames.
struct Recorded {
    std::uint64_t frame;
    MovementEvent event;
    std::string movement;
};

class SkeletonNodeTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The data and both pictures must be on disk before loadFile, which reads them all. A
        // failed load here is fatal, and the test body is then skipped.
        files.writeText("anim/NodeFlame/NodeFlame.ExportJson", kData);
        files.writePicture("anim/NodeFlame/body.png", 80, 80);
        files.writePicture("anim/NodeFlame/spark.png", 20, 20);
        ASSERT_TRUE(SkeletonDataStore::shared().loadFile("anim/NodeFlame/NodeFlame.ExportJson"));
        scene = runEmptyScene();  // the first frame counts as no time
    }
    void TearDown() override {
        scene.reset();
        HeadlessTest::TearDown();
    }

    // Makes a node that is already set to play and that logs its events into the fixture. The
    // callback is set after play without losing anything, since events come out of updates and not
    // out of play. The caller must take hold of the returned node.
    SkeletonNode* makeRecordingNode(const std::string& movement) {
        SkeletonNode* node = SkeletonNode::create("NodeFlame");
        node->play(movement);
        node->setMovementEventCallback([this](SkeletonNode*, MovementEvent event, const std::string& name) {
            events.push_back({Director::shared().frameCount(), event, name});
        });
        return node;
    }

    std::uint64_t frame() const { return Director::shared().frameCount(); }

    // Built before SetUp and destroyed after TearDown, so the temporary folder and the loaded data
    // outlast the scene and its nodes.
    skeletontest::SkeletonTestFiles files;
    RefPtr<Scene> scene;
    std::vector<Recorded> events;
};

TEST_F(SkeletonNodeTest, EventsComeFromUpdatesAfterEntryAtTheDataFrames) {
    RefPtr<SkeletonNode> node(makeRecordingNode("Blend2Run3"));
    runFrames(10);  // not on stage: playback stands still
    EXPECT_TRUE(events.empty());

    scene->addChild(node.get());
    // The first update of the node falls in the frame after this one.
    const std::uint64_t added = frame();
    runFrames(20);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, MovementEvent::Start);
    // Two blend frames pass before Start, and the three frames of the movement follow: Start at
    // added + 2, Complete at added + 2 + 3. The remaining frames of the 20 show that nothing more
    // is sent.
    EXPECT_EQ(events[0].frame, added + 2);
    EXPECT_EQ(events[0].movement, "Blend2Run3");
    EXPECT_EQ(events[1].event, MovementEvent::Complete);
    EXPECT_EQ(events[1].frame, added + 5);
}

TEST_F(SkeletonNodeTest, StartNeverSharesAnUpdateWithTheEnd) {
    struct Case {
        const char* movement;
        std::vector<MovementEvent> expected;  // one per frame from the first update on
    };
    const Case cases[] = {
        {"Instant", {MovementEvent::Start, MovementEvent::Complete}},
        {"Loop4", {MovementEvent::Start, MovementEvent::LoopComplete, MovementEvent::LoopComplete}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        // The fixture's list is shared by both cases, so the events of the one before must go.
        events.clear();
        RefPtr<SkeletonNode> node(makeRecordingNode(c.movement));
        scene->addChild(node.get());
        const std::uint64_t added = frame();
        // Nine updates cover exactly the expected events. "Loop4" sends Start in update 1 and ends
        // its loops in updates 4 and 8; a third end would come only in update 12.
        runFrames(9);
        // Fatal on purpose, because the loop below uses the same index for both lists.
        ASSERT_EQ(events.size(), c.expected.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].event, c.expected[i]) << i;
        }
        EXPECT_EQ(events[0].frame, added + 1);
        EXPECT_GT(events[1].frame, events[0].frame);
        node->removeFromParent();
    }
}

TEST_F(SkeletonNodeTest, PausingFreezesPlaybackAndResumingGoesOn) {
    RefPtr<SkeletonNode> node(makeRecordingNode("Loop4"));
    scene->addChild(node.get());
    runFrames(2);  // Start, then one frame into the loop
    ASSERT_EQ(events.size(), 1u);
    // At frame 2 the spark is at y 22, so the box reaches from -20 to 27. An unpaused node would
    // be at a loop boundary 30 frames later, with a different box, so a pause that fails cannot go
    // unnoticed.
    const Rect before = node->boundingBox();

    node->pause();
    runFrames(30);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(node->boundingBox(), before);

    node->resume();
    runFrames(2);  // frames 3 and 4 of the loop: it ends on the second
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, MovementEvent::LoopComplete);
}

TEST_F(SkeletonNodeTest, BoxFollowsThePosePositionAndScale) {
    RefPtr<SkeletonNode> node(SkeletonNode::create("NodeFlame"));
    node->play("Rise");
    node->setPosition(100, 200);
    node->setScale(1.5f);
    scene->addChild(node.get());
    // Rest pose: body -20..20, spark 15..25 in y: the box is 40 x 45 around (0, 2.5).
    EXPECT_EQ(node->contentSize(), Size(40, 45));
    EXPECT_EQ(node->anchorPoint(), Vec2(0.5f, 0.5f));
    // The lower edge is 200 - 20 * 1.5 = 170. Working from the anchor and the size alone would
    // give 200 - 67.5 / 2 = 166.25, so this shows that the box follows the parts and not the
    // anchor.
    EXPECT_EQ(node->boundingBox(), Rect(100 - 30, 200 - 30, 60, 67.5f));

    runFrames(5);  // "Rise" at frame 5: the spark at y 25, still visible
    // The first update already counts as frame 1, so five updates reach frame 5. The spark's top
    // is then at y 30, the box is 50 high, and the scale of 1.5 makes that 75.
    EXPECT_EQ(node->contentSize(), Size(40, 50));
    EXPECT_EQ(node->boundingBox(), Rect(100 - 30, 200 - 30, 60, 75));

    runFrames(10);  // at its end the spark is transparent: only the body counts
    EXPECT_EQ(node->contentSize(), Size(40, 40));
    EXPECT_EQ(node->boundingBox(), Rect(70, 170, 60, 60));
}

TEST_F(SkeletonNodeTest, DrawsOneQuadPerVisiblePartInZOrder) {
    RefPtr<SkeletonNode> node(SkeletonNode::create("NodeFlame"));
    node->setPosition(100, 200);
    node->setOpacity(128);
    DrawList list;
    // The node has neither played nor been added to a scene, so it draws its rest pose straight
    // from visit.
    node->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.quads().size(), 2u);
    // The data lists the spark first, so list order alone would put it at index 0.
    const DrawQuad& body = list.quads()[0];  // z 0 under the spark's z 1
    const DrawQuad& spark = list.quads()[1];
    ASSERT_NE(body.texture, nullptr);
    EXPECT_EQ(body.texture->pixelWidth(), 80);
    // Corners 0 and 2 lie opposite each other. The body spans 20 points each way from (100, 200);
    // the spark sits 20 points higher and spans 5 each way.
    EXPECT_EQ(body.corners[0], Vec2(80, 180));
    EXPECT_EQ(body.corners[2], Vec2(120, 220));
    EXPECT_EQ(spark.corners[0], Vec2(95, 215));
    EXPECT_EQ(spark.corners[2], Vec2(105, 225));
    // The part itself is fully opaque, so the node's opacity of 128 comes through unchanged.
    EXPECT_EQ(body.opacity, 128);
}

TEST_F(SkeletonNodeTest, CallbackMayReplaceTheSceneAndReleaseTheNode) {
    int calls = 0;
    {
        // Only a plain pointer, so the scene is the node's lasting owner and removing the node
        // inside its own callback may release it in the middle of an update.
        SkeletonNode* node = SkeletonNode::create("NodeFlame");
        node->play("Instant");
        node->setMovementEventCallback([&](SkeletonNode* self, MovementEvent, const std::string&) {
            ++calls;
            self->removeFromParent();
            Director::shared().replaceScene(Scene::create());
        });
        scene->addChild(node);
    }
    WeakHandle<Scene> oldScene(scene.get());
    // Drops the fixture's reference as well; otherwise the old scene would outlive its replacement
    // and the weak handle would stay set.
    scene.reset();
    runFrames(5);
    // "Instant" would send Complete one update after Start, so a single call shows that the
    // removed node is not updated again.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(oldScene);
}

TEST_F(SkeletonNodeTest, UnknownNamesGiveAnEmptyNodeAndLogLines) {
    int calls = 0;
    // Earlier lines would spoil the exact count of three below.
    log().clear();
    RefPtr<SkeletonNode> node(SkeletonNode::create("NoSuchArmature"));
    ASSERT_NE(node.get(), nullptr);
    EXPECT_FALSE(node->hasArmature());
    node->play("Rise");
    RefPtr<SkeletonNode> known(SkeletonNode::create("NodeFlame"));
    known->play("NoSuchMovement");
    // One line comes from creating the unknown armature, one from playing on the empty node and
    // one from the unknown movement.
    EXPECT_EQ(log().entries().size(), 3u);
    EXPECT_EQ(log().count("NoSuchArmature"), 1);
    EXPECT_EQ(log().count("NoSuchMovement"), 1);

    node->setMovementEventCallback([&](SkeletonNode*, MovementEvent, const std::string&) { ++calls; });
    // Even on stage the empty node must send no event, have no size and draw no quad.
    scene->addChild(node.get());
    runFrames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->contentSize(), Size());
    DrawList list;
    node->visit(list, AffineTransform::identity());
    EXPECT_TRUE(list.quads().empty());
}

TEST_F(SkeletonNodeTest, CreatingManyNodesReadsNoStorage) {
    // Both counters are read after SetUp has loaded the data and pictures, so any rise from here
    // on would come from creating or playing nodes.
    const int decoded = TextureCache::shared().loadCount();
    const int filesRead = SkeletonDataStore::shared().fileReadCount();
    for (int i = 0; i < 78; ++i) {
        SkeletonNode* node = SkeletonNode::create("NodeFlame");
        node->play("Loop4");
        scene->addChild(node, 5, 1000 + i);
    }
    EXPECT_EQ(TextureCache::shared().loadCount(), decoded);
    EXPECT_EQ(SkeletonDataStore::shared().fileReadCount(), filesRead);
    runFrames(3);
    EXPECT_EQ(scene->childCount(), 78);
}

}  // namespace
}  // namespace engine
