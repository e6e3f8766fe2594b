/*
 * Checks the timing and arithmetic of actions by stepping a scene in fixed frames of 1/60 s and
 * comparing node state after exact frame counts. The tests put nodes under the fixture's scene,
 * start actions on them and advance the frames by hand; nothing moves in between. A duration takes
 * its seconds times 60 frames, rounded up, so 1.4 s is 84 frames and 0.125 s is 8. Several
 * expectations rest on the same rules: moves add displacements while fades set the opacity
 * outright, left-over time passes to the next element, and an action started during a frame first
 * moves in the next one.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

class ActionTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A new empty scene for each test, so child counts start from 0. The base set-up has to
        // run before it.
        m_scene = runEmptyScene();
    }
    // The returned pointer is borrowed from the scene: once an action removes the node it may
    // dangle, so tests that remove one check a WeakHandle or the scene's child count instead.
    Node* addNode(Vec2 position) {
        Node* node = Node::create();
        node->setPosition(position);
        m_scene->addChild(node);
        return node;
    }
    // A running total, not a count from the test's start; tests take a reading first and compare
    // differences.
    std::uint64_t frame() const { return Director::shared().frameCount(); }

    Scene* m_scene = nullptr;
};

// The straight line from start to target plus 4 h t (1 - t) upward.
Vec2 jumpPoint(Vec2 start, Vec2 target, double height, double t) {
    // Worked out in double and narrowed to float once at the end, which lets a test compare a
    // position for equality. The arc term is 0 at t = 0 and t = 1 and equals height at t = 0.5.
    return {static_cast<float>(start.x + (target.x - start.x) * t),
            static_cast<float>(start.y + (target.y - start.y) * t + 4.0 * height * t * (1.0 - t))};
}

TEST_F(ActionTest, JumpArcPeaksFourPointOneSevenAboveTheStartAtOneTwelfth) {
    Node* hero = addNode({240, 400});
    // The height is y = 400 - 500 t + 600 t (1 - t) = 400 + 100 t - 600 t², whose slope is 0 at t
    // = 1/12; there it gains 100/12 - 600/144 = 4.17.
    hero->runAction(JumpTo::create(1.4f, Vec2(240, -100), 150.0f, 1));
    int peakFrame = 0;
    float peakY = -1e9f;
    for (int k = 1; k <= 84; ++k) {
        runFrames(1);
        // Strictly greater, so the first frame at the highest point is the one kept.
        if (hero->positionY() > peakY) {
            peakY = hero->positionY();
            peakFrame = k;
        }
    }
    EXPECT_EQ(peakFrame, 7);  // t = 1/12 of 1.4 s = 0.117 s = 7 frames
    EXPECT_NEAR(peakY - 400.0f, 4.17f, 0.005f);
    EXPECT_EQ(hero->position(), Vec2(240, -100));
    EXPECT_EQ(hero->runningActionCount(), 0);
}

TEST_F(ActionTest, TwoJumpsAtOnceAddTheirDisplacements) {
    const Vec2 start(240, 400), target1(200, -100), target2(280, -60);
    Node* hero = addNode(start);
    hero->runAction(JumpTo::create(1.4f, target1, 150.0f, 1));
    runFrames(30);
    // The second jump begins in mid-air at about (225.7, 359.2), 30 of 84 frames into the first,
    // and its displacement is measured from there.
    const Vec2 start2 = hero->position();
    EXPECT_EQ(start2, jumpPoint(start, target1, 150, 30.0 / 84.0));
    hero->runAction(JumpTo::create(1.4f, target2, 50.0f, 1));
    for (int k = 1; k <= 84; ++k) {
        runFrames(1);
        SCOPED_TRACE(k);
        // The first jump ends at k = 54 and holds its full displacement from then on, hence the
        // clamp; the second runs through all 84 frames.
        const double t1 = std::min(1.0, (30.0 + k) / 84.0), t2 = k / 84.0;
        const Vec2 own1 = jumpPoint(start, target1, 150, t1) - start;
        const Vec2 own2 = jumpPoint(start2, target2, 50, t2) - start2;
        // Each jump contributes only its own offset from its own start. If either wrote absolute
        // positions, the other's share would be lost.
        const Vec2 expected = start + own1 + own2;
        ASSERT_NEAR(hero->positionX(), expected.x, 0.01f);
        ASSERT_NEAR(hero->positionY(), expected.y, 0.01f);
    }
    // The second jump's displacement was fixed at its start; the first added its remaining path.
    EXPECT_NEAR(hero->positionX(), target1.x + (target2.x - start2.x), 0.01f);
    // In numbers the node ends near (254.3, -519.2), on neither target: x is 200 + (280 - 225.7).
    EXPECT_NEAR(hero->positionY(), target1.y + (target2.y - start2.y), 0.01f);
}

TEST_F(ActionTest, LoneMovesLandExactlyOnTheirTargets) {
    struct Case {
        Vec2 start;
        Vec2 target;
        float seconds;
    };
    // Start values such as 0.1 and 0.3 have no exact float form, so summing up many small steps
    // would miss the target by a rounding error. The checks below ask for equality, not nearness.
    const Case cases[] = {
        {{0.1f, 0.3f}, {123.457f, -77.77f}, 0.7f},
        {{240.0f, -913.3333f}, {240.0f, 427.0f}, 0.7f},
        {{13.0f, 13.0f}, {13.0f, 13.0f}, 0.7f},  // zero-length move
        {{1.0f, 2.0f}, {3.0f, 4.0f}, 0.0f},      // zero duration: the end at the first step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target);
        Node* node = addNode(c.start);
        node->runAction(MoveTo::create(c.seconds, c.target));
        Node* jumper = addNode(c.start);
        jumper->runAction(JumpTo::create(c.seconds, c.target, 30.0f, 1));
        runSeconds(c.seconds);
        // Zero seconds give no frame to run, yet the end position is only written by a step, so
        // one frame is run by hand.
        if (c.seconds == 0.0f) runFrames(1);
        EXPECT_EQ(node->position(), c.target);
        EXPECT_EQ(jumper->position(), c.target);
    }
    Node* by = addNode({0.1f, 0.7f});
    by->runAction(MoveBy::create(60.0f, Vec2(0.0f, 1402.0f + 854.0f)));
    // 3600 steps, enough for rounding errors to pile up if the move kept adding increments without
    // correcting itself. The expected value is built with the same float addition as the target.
    runSeconds(60.0);
    EXPECT_EQ(by->position(), Vec2(0.1f, 0.7f) + Vec2(0.0f, 1402.0f + 854.0f));
}

TEST_F(ActionTest, CodeMovingTheNodeCarriesTheMoveAlong) {
    Node* node = addNode({0, 0});
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(30);
    // Changes only y, halfway through a move along x. A move that wrote start plus progress would
    // put y back to 0 in the next frame.
    node->setPosition(node->positionX(), 100.0f);
    runFrames(30);
    EXPECT_NEAR(node->positionX(), 60.0f, 1e-4f);
    EXPECT_EQ(node->positionY(), 100.0f);
}

TEST_F(ActionTest, FadesStartFromTheCurrentOpacity) {
    Node* already = addNode({});
    already->setOpacity(0);
    // Starts at 0 already: a fade-out that assumed 255 as its start would flash the node in the
    // first frame.
    already->runAction(FadeOut::create(0.4f));
    Node* half = addNode({});
    half->setOpacity(100);
    half->runAction(FadeIn::create(1.0f));
    Node* to = addNode({});
    to->setOpacity(255);
    to->runAction(FadeTo::create(0.8f, 128));
    for (int k = 1; k <= 60; ++k) {
        runFrames(1);
        SCOPED_TRACE(k);
        ASSERT_EQ(already->opacity(), 0);  // the first sentence's fade-out fades nothing
        // For example k = 30 gives 100 + 77.5 = 177.5, which rounds to 178.
        ASSERT_EQ(half->opacity(), static_cast<int>(std::lround(100 + 155 * (k / 60.0))));
        // This fade lasts 48 frames, so the last 12 rounds check that it stays at its target and
        // never undershoots it.
        ASSERT_GE(to->opacity(), 128);
    }
    EXPECT_EQ(half->opacity(), 255);
    EXPECT_EQ(to->opacity(), 128);
}

TEST_F(ActionTest, TheLaterOfTwoOverlappingFadesDecidesTheOpacity) {
    Node* label = addNode({});
    label->setOpacity(255);
    label->runAction(FadeOut::create(0.4f));
    runFrames(6);
    // Six of the 24 fade-out frames have passed, so this is about 191, and the second fade must
    // start from it.
    const int atSecondStart = label->opacity();
    label->runAction(FadeIn::create(1.0f));
    for (int k = 1; k <= 60; ++k) {
        runFrames(1);
        SCOPED_TRACE(k);
        // Both fades run during the first 18 rounds, yet the value follows the second alone. When
        // the first one ends it must not leave its final 0 behind.
        ASSERT_EQ(label->opacity(), static_cast<int>(std::lround(atSecondStart + (255 - atSecondStart) * (k / 60.0))));
    }
}

TEST_F(ActionTest, SequenceCarriesLeftOverTimeAcrossElementEnds) {
    Node* node = addNode({0, 0});
    std::vector<std::uint64_t> fired;
    const std::uint64_t start = frame();
    // The delay lasts 7.5 frames and the whole sequence 0.225 s, which is 13.5 frames, so neither
    // end falls on a frame boundary.
    node->runAction(Sequence::create({DelayTime::create(0.125f), CallFunc::create([&] { fired.push_back(frame() - start); }),
                                      MoveBy::create(0.1f, Vec2(60, 0)),
                                      CallFunc::create([&] { fired.push_back(frame() - start); })}));
    runFrames(7);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(node->positionX(), 0.0f);
    runFrames(1);  // 8/60 s: the delay ends 1/120 s into the step, which the move uses
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 8u);
    // The move covers 600 units a second, so the 1/120 s left over from the delay is worth 5
    // units.
    EXPECT_NEAR(node->positionX(), 5.0f, 1e-3f);
    runFrames(5);
    EXPECT_EQ(fired.size(), 1u);
    runFrames(1);  // 0.225 s in total: the 14th step
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1], 14u);
    // Exact although the last step overshoots the move's end by half a frame.
    EXPECT_EQ(node->positionX(), 60.0f);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionTest, ADelayFiresInTheFirstFrameThatReachesIt) {
    struct Case {
        float seconds;
        std::uint64_t frames;
    };
    // The frame count is seconds times 60 rounded up, but at least 1: 0.125 s is 7.5 and gives 8,
    // while 0 s still needs one step. Floats such as 0.7f and the 480 steps of 8 s check that
    // rounding does not shift the call by a frame.
    const Case cases[] = {{1.0f, 60}, {0.7f, 42}, {1.4f, 84}, {2.5f, 150}, {0.125f, 8}, {0.01f, 1}, {0.0f, 1}, {8.0f, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Node* node = addNode({});
        std::uint64_t firedAt = 0;
        const std::uint64_t start = frame();
        node->runAction(Sequence::create({DelayTime::create(c.seconds), CallFunc::create([&] { firedAt = frame(); })}));
        // Two frames more than needed, so a late call is recorded with its real frame and shows in
        // the failure.
        runFrames(static_cast<int>(c.frames) + 2);
        EXPECT_EQ(firedAt - start, c.frames);
    }
}

TEST_F(ActionTest, SpawnMovesAndFadesTogetherThenRemoveSelfTakesThePuffAway) {
    Node* puff = addNode({100, 100});
    WeakHandle<Node> weak(puff);
    puff->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(0.6f, Vec2(25, -30)), FadeOut::create(0.6f)}), RemoveSelf::create()}));
    runFrames(35);
    EXPECT_EQ(puff->parent(), m_scene);
    EXPECT_NEAR(puff->positionX(), 100 + 25 * 35 / 36.0f, 1e-3f);
    // One of 36 frames is left, so the opacity is 255/36 = 7.08, rounded to 7.
    EXPECT_EQ(puff->opacity(), static_cast<int>(std::lround(255 / 36.0)));
    runFrames(1);
    // Only the weak handle may be asked here, since puff points to a released node. The removal
    // happens in the very frame in which the spawn ends, not one later.
    EXPECT_FALSE(weak) << "removed and released in the 36th frame";
    EXPECT_EQ(m_scene->childCount(), 0);
}

TEST_F(ActionTest, RemoveSelfMidSequenceStopsTheRestAndIsSafe) {
    Node* puff = addNode({});
    bool after = false;
    auto token = std::make_shared<int>(1);
    puff->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&, token] {
                                          after = true;
                                      })}));
    // From here only the closure keeps the integer alive, so it is freed together with the
    // call-back that never runs.
    token.reset();
    runFrames(10);
    EXPECT_FALSE(after);  // the cleanup stopped the sequence that removed its own target
    EXPECT_EQ(m_scene->childCount(), 0);
}

TEST_F(ActionTest, RepeatForeverKeepsAnExactPeriod) {
    // The pulse: 0.3 s up to 1.1, 0.5 s back with bounce-out, 0.7 s wait: 90 frames a cycle.
    Node* button = addNode({});
    button->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.3f, 1.1f), EaseBounceOut::create(ScaleTo::create(0.5f, 1.0f)), DelayTime::create(0.7f)})));
    // Twelve cycles of 18 + 30 + 42 frames: a slip of one frame per cycle would add up and make
    // the later scale checks fail.
    for (int cycle = 0; cycle < 12; ++cycle) {
        SCOPED_TRACE(cycle);
        runFrames(18);
        EXPECT_FLOAT_EQ(button->scale(), 1.1f);
        runFrames(30);
        EXPECT_FLOAT_EQ(button->scale(), 1.0f);
        runFrames(42);
    }
    runFrames(9);
    // 9 of the 18 frames upward, so halfway between 1.0 and 1.1.
    EXPECT_NEAR(button->scale(), 1.05f, 1e-4f);

    // A cycle that 1/60 s does not divide: 7.5 frames; the left-over time carries on.
    Node* ticker = addNode({});
    std::vector<std::uint64_t> fired;
    const std::uint64_t start = frame();
    ticker->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.125f), CallFunc::create([&] { fired.push_back(frame() - start); })})));
    runFrames(45);
    // The ends fall at 7.5, 15, 22.5, 30, 37.5 and 45 frames, each rounded up. Dropping the
    // left-over half frame would give 8, 16, 24 and so on.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{8, 15, 23, 30, 38, 45}));
}

TEST_F(ActionTest, BounceOutCurveEndsAtZeroAndOneAndStaysInside) {
    EXPECT_EQ(EaseBounceOut::curve(0.0f), 0.0f);
    EXPECT_EQ(EaseBounceOut::curve(1.0f), 1.0f);
    // At these points the curve touches its end value, where one bounce meets the next.
    for (float t : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(EaseBounceOut::curve(t), 1.0f, 1e-5f) << t;
    for (int i = 0; i <= 1000; ++i) {
        const float v = EaseBounceOut::curve(i / 1000.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // As an easing: the scale at the end is exact.
    Node* node = addNode({});
    node->setScale(1.1f);
    node->runAction(EaseBounceOut::create(ScaleTo::create(0.5f, 1.0f)));
    runFrames(1);
    // The scale moves towards 1.0 from the first frame, and the 30th has to land on it without a
    // rounding error.
    EXPECT_LT(node->scale(), 1.1f);
    runFrames(29);
    EXPECT_EQ(node->scale(), 1.0f);
}

TEST_F(ActionTest, ActionsRunInsideTheActionStepFirstMoveInTheNextFrame) {
    Node* node = addNode({0, 0});
    Node* other = addNode({0, 0});
    std::uint64_t callbackFrame = 0;
    node->runAction(Sequence::create({DelayTime::create(1.0f / 60.0f), CallFunc::create([&] {
                                          callbackFrame = frame();
                                          other->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
                                          EXPECT_EQ(other->positionX(), 0.0f);  // nothing changes at once
                                      })}));
    runFrames(1);
    // The delay is exactly one frame long, so the call-back runs within that same frame.
    EXPECT_EQ(callbackFrame, frame());
    EXPECT_EQ(other->positionX(), 0.0f);  // `other` is stepped after `node`, yet waits
    runFrames(1);
    EXPECT_NEAR(other->positionX(), 1.0f, 1e-4f);  // one full frame of movement
}

// Starts its move from the per-frame update instead of from an action's call-back, the other place
// where an action can begin in the middle of a frame.
class StartsAMoveInItsUpdate : public Node {
public:
    static StartsAMoveInItsUpdate* create() {
        auto* node = new StartsAMoveInItsUpdate();
        node->autorelease();
        return node;
    }
    void update(float) override {
        // Without this latch every frame would start another move, and their displacements would
        // add up.
        if (started) return;
        started = true;
        runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    }
    bool started = false;
};

TEST_F(ActionTest, AnActionRunFromAPerFrameUpdateFirstMovesInTheNextFrame) {
    StartsAMoveInItsUpdate* node = StartsAMoveInItsUpdate::create();
    m_scene->addChild(node);
    node->scheduleUpdate();
    runFrames(1);
    EXPECT_TRUE(node->started);
    EXPECT_EQ(node->positionX(), 0.0f);
    runFrames(1);
    EXPECT_NEAR(node->positionX(), 1.0f, 1e-4f);
}

TEST_F(ActionTest, ACallbackMayStopItsOwnNodeAndStartAgain) {
    Node* node = addNode({0, 0});
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    node->runAction(MoveBy::create(1.0f, Vec2(600, 0)));
    // The node and the token are captured by value, so the closure does not depend on the test's
    // locals. It must also survive long enough to start the new move after stopAllActions has
    // dropped the sequence it belongs to.
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([node, token] {
                                          node->stopAllActions();
                                          node->runAction(MoveBy::create(1.0f, Vec2(0, 60)));
                                      })}));
    token.reset();
    runFrames(6);
    const float xAtStop = node->positionX();
    // Six steps of 10 units: the first move's sixth step is already in when the call-back stops it
    // in the same frame.
    EXPECT_NEAR(xAtStop, 60.0f, 1e-3f);
    // The new move was started in this frame and has not been stepped yet; its 60 frames are the
    // ones run below.
    EXPECT_EQ(node->positionY(), 0.0f);
    EXPECT_TRUE(watch.expired()) << "the stopped call-back's closure is destroyed";
    runFrames(60);
    EXPECT_EQ(node->positionX(), xAtStop);  // the rest of the first move is dropped
    EXPECT_EQ(node->positionY(), 60.0f);
}

TEST_F(ActionTest, NullElementsAndActionsAreIgnoredWithALogLine) {
    Node* node = addNode({});
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    bool fired = false;
    node->runAction(Sequence::create({nullptr, CallFunc::create([&] { fired = true; })}));
    runFrames(1);
    EXPECT_TRUE(fired);
    // One line for each null above: the action given to runAction, the one given to RepeatForever
    // and the element in the sequence, whose other element still runs.
    EXPECT_GE(log().count("null"), 3);
}

}  // namespace
}  // namespace engine
