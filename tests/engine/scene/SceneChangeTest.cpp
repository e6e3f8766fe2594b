/*
 * Checks how the director swaps scenes, at once or through a fade, and in which frame each step
 * happens. ProbeScene writes its entry, updates, exit and destruction to a shared Journal, which
 * stamps each line with the director's frame number, so the tests can compare order and timing as
 * plain strings. Requests made between frames take effect when runFrames advances the director.
 * With 60 frames per second a fade of 0.7 s lasts 42 frames, and most frame numbers below follow
 * from that.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/media/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/MainThreadQueue.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// Lines have the form "name.event@frame". has needs the complete line including the frame, while
// countPrefix ignores what follows the prefix and so counts an event over all frames.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(Director::shared().frameCount()));
    }
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

// The journal is shared because a scene writes to it from its own destructor, which may run after
// the test has dropped its pointers. create must set it before the scene enters, since the
// overrides use it unchecked.
class ProbeScene : public Scene {
public:
    static ProbeScene* create(std::shared_ptr<Journal> journal, std::string name) {
        auto* scene = new ProbeScene();
        scene->init();
        scene->m_journal = std::move(journal);
        scene->m_name = std::move(name);
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        // The base call comes first, so the line is written once the base class has finished
        // entering. onExit keeps the same order.
        Scene::onEnter();
        m_journal->add(m_name + ".enter");
    }
    void onExit() override {
        Scene::onExit();
        m_journal->add(m_name + ".exit");
    }
    void update(float) override { m_journal->add(m_name + ".update"); }
    ~ProbeScene() override { m_journal->add(m_name + ".destroyed"); }
    // Queues "delay, then a journal line" on the scene itself.
    void queueStep(float seconds, const std::string& what) {
        // The closure copies the journal and the finished text instead of capturing the scene, so
        // it does not depend on the scene's lifetime.
        auto journal = m_journal;
        const std::string line = m_name + "." + what;
        runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create([journal, line] { journal->add(line); })}));
    }

private:
    std::shared_ptr<Journal> m_journal;
    std::string m_name;
};

class SceneChangeTest : public testsupport::HeadlessTest {
protected:
    std::uint64_t frame() const { return Director::shared().frameCount(); }
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // The black cover's opacity in the last drawn frame, or -1 without a cover.
    int coverOpacity() {
        for (const auto& q : renderer().lastFrame())
            if (q.solid) return q.opacity;
        return -1;
    }
    std::uint64_t firstTextureDrawn() {
        const auto& quads = renderer().lastFrame();
        // 0 stands for "no picture at the bottom", either because nothing was drawn or because the
        // cover is the first quad. The empty check has to precede front().
        return quads.empty() || quads.front().solid ? 0 : quads.front().textureId;
    }
};

TEST_F(SceneChangeTest, FadeThroughBlackFrameByFrame) {
    Texture* pictureA = addTestPicture("test/a.png", 20, 20);
    Texture* pictureB = addTestPicture("test/b.png", 20, 20);
    ProbeScene* a = ProbeScene::create(journal, "A");
    a->addChild(Sprite::create("test/a.png"));
    a->scheduleUpdate();
    WeakHandle<ProbeScene> weakA(a);
    director().runWithScene(a);
    runFrames(11);
    ASSERT_TRUE(journal->has("A.enter@1"));

    // The incoming scene's set-up: an update and a move, both held until it enters.
    ProbeScene* b = ProbeScene::create(journal, "B");
    Sprite* picture = Sprite::create("test/b.png");
    b->addChild(picture);
    b->scheduleUpdate();
    picture->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Steps queued on the outgoing scene: the first two end before its release, the last after.
    a->queueStep(0.7f, "step0.700");
    // One frame longer than the fade. A delay of 0.7 s is first stepped in frame F+0 and ends in
    // F+41; this one ends in F+42, the last frame in which the outgoing scene still steps its
    // actions. 0.75 s would need F+44.
    a->queueStep(0.7f + 1.0f / 60.0f, "step0.717");
    a->queueStep(0.75f, "step0.750");
    director().replaceSceneWithFade(0.7f, b);
    EXPECT_EQ(director().runningScene(), a) << "nothing changes inside the request";

    const std::uint64_t f = frame() + 1;  // the request's frame
    for (int k = 0; k <= 45; ++k) {
        runFrames(1);
        SCOPED_TRACE(::testing::Message() << "frame F+" << k);
        ASSERT_EQ(frame(), f + k);
        if (k < 21) {
            EXPECT_EQ(firstTextureDrawn(), pictureA->id());
            // The cover darkens over 21 frames and clears over the next 21. At k = 1 it is 255 /
            // 21 = 12.14, rounded to 12; at k = 22 it is 255 * 20 / 21 = 242.86, rounded to 243.
            // At k = 0 a cover of opacity 0 is already present, which differs from the -1 of no
            // cover.
            EXPECT_EQ(coverOpacity(), static_cast<int>(std::lround(255.0 * k / 21.0)));
        } else if (k == 21) {
            EXPECT_EQ(coverOpacity(), 255);
        } else if (k < 42) {
            EXPECT_EQ(firstTextureDrawn(), pictureB->id());
            EXPECT_EQ(coverOpacity(), static_cast<int>(std::lround(255.0 * (42 - k) / 21.0)));
        } else {
            EXPECT_EQ(firstTextureDrawn(), pictureB->id());
            EXPECT_EQ(coverOpacity(), -1);
        }
        EXPECT_EQ(director().isFading(), k < 42);
        EXPECT_EQ(static_cast<bool>(weakA), k < 42);
        // The incoming scene's actions and updates start together, the frame after its entry.
        EXPECT_NEAR(picture->positionX(), static_cast<float>(k), 1e-3f);
    }
    const auto at = [&](int k) { return "@" + std::to_string(f + k); };
    EXPECT_TRUE(journal->has("B.enter" + at(0)));
    EXPECT_FALSE(journal->has("B.update" + at(0)));
    EXPECT_TRUE(journal->has("B.update" + at(1)));
    EXPECT_TRUE(journal->has("A.update" + at(42))) << "the outgoing scene runs to the fade's end";
    EXPECT_TRUE(journal->has("A.step0.700" + at(41)));
    EXPECT_TRUE(journal->has("A.step0.717" + at(42)));
    EXPECT_EQ(journal->countPrefix("A.step0.750"), 0) << "released before its delay ran out";
    EXPECT_TRUE(journal->has("A.exit" + at(42)));
    EXPECT_TRUE(journal->has("A.destroyed" + at(42)));
    // A entered in frame 1 and has its first update in frame 2. Updates in frames 2 to f + 42 make
    // f + 41 lines, with no gap during the fade.
    EXPECT_EQ(journal->countPrefix("A.update"), static_cast<int>(f + 42 - 1));
    EXPECT_EQ(journal->countPrefix("A.exit"), 1);
    EXPECT_EQ(journal->countPrefix("B.exit"), 0);
}

TEST_F(SceneChangeTest, PlainReplacementIsDeferredToTheSceneChangeStep) {
    ProbeScene* a = ProbeScene::create(journal, "A");
    director().runWithScene(a);
    // The first scene is deferred as well: nothing is running until a frame has been processed.
    EXPECT_EQ(director().runningScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director().runningScene(), a);
    ProbeScene* b = ProbeScene::create(journal, "B");
    a->runAction(CallFunc::create([&] {
        director().replaceScene(b);
        // Still on stage inside the callback that asked.
        EXPECT_EQ(director().runningScene(), a);
        EXPECT_TRUE(a->isRunning());
        journal->add("asked");
    }));
    runFrames(1);
    const std::string now = "@" + std::to_string(frame());
    // The whole change fits into the frame of the request. The old scene exits before the new one
    // enters, and it is destroyed last, after the callback that asked has returned.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.enter@1", "asked" + now, "A.exit" + now, "B.enter" + now,
                                                        "A.destroyed" + now}));
    EXPECT_EQ(director().runningScene(), b);
}

TEST_F(SceneChangeTest, TheLaterRequestWinsAndTheSupersededSceneIsReleasedCleanly) {
    director().runWithScene(ProbeScene::create(journal, "A"));
    runFrames(1);
    ProbeScene* b = ProbeScene::create(journal, "B");
    WeakHandle<ProbeScene> weakB(b);
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> closure = token;
    b->queueStep(0.0f, "step");
    b->runAction(CallFunc::create([token] {}));
    // From here the queued action's closure is the sole owner of the int, so closure expires
    // exactly when that action is destroyed.
    token.reset();
    b->scheduleUpdate();
    director().replaceSceneWithFade(0.7f, b);
    director().replaceSceneWithFade(0.7f, ProbeScene::create(journal, "C"));
    // Checked before a frame runs: the superseded scene's actions are dropped inside the second
    // request, while the scene itself lives on until frame 2.
    EXPECT_TRUE(closure.expired()) << "its queued actions are discarded at once";
    runFrames(3);
    EXPECT_FALSE(weakB);
    EXPECT_EQ(journal->countPrefix("B."), 1);  // only B.destroyed
    EXPECT_TRUE(journal->has("B.destroyed@2"));
    EXPECT_TRUE(journal->has("C.enter@2"));
}

TEST_F(SceneChangeTest, ARequestDuringAFadeWaitsForItsEnd) {
    director().runWithScene(ProbeScene::create(journal, "A"));
    runFrames(1);
    director().replaceSceneWithFade(0.7f, ProbeScene::create(journal, "B"));
    runFrames(1);  // frame 2: B enters, the fade starts
    runFrames(10);
    director().replaceScene(ProbeScene::create(journal, "C"));
    runFrames(1);
    director().replaceSceneWithFade(0.7f, ProbeScene::create(journal, "D"));
    // The fade began in frame 2 and ends 42 frames later, in frame 44. D was requested after C and
    // took its place in the wait, so C never enters. D's own fade then runs from 44 to 86.
    runFrames(31);  // frame 44: the first fade ends, the waiting request starts
    EXPECT_TRUE(journal->has("A.exit@44"));
    EXPECT_TRUE(journal->has("D.enter@44"));
    EXPECT_EQ(journal->countPrefix("C.enter"), 0);
    EXPECT_TRUE(director().isFading());
    runFrames(42);
    EXPECT_TRUE(journal->has("B.exit@86"));
    EXPECT_FALSE(director().isFading());
}

TEST_F(SceneChangeTest, ReplacementCleansUpEveryDescendant) {
    addTestPicture("test/start.png", 100, 40);
    ProbeScene* a = ProbeScene::create(journal, "A");
    Layer* layer = Layer::create();
    a->addChild(layer);
    ImageButton* start = ImageButton::create("test/start.png", "test/start.png", [](ImageButton*) {});
    layer->addChild(Menu::create(start), 3);
    start->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.5f, 1.0f),
                                                              DelayTime::create(0.7f)})));
    layer->scheduleUpdate();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> closure = token;
    layer->runAction(Sequence::create({DelayTime::create(5.0f), CallFunc::create([token, this] { journal->add("late"); })}));
    token.reset();
    // These references keep the button and layer alive after their scene is gone, so their state
    // can still be inspected. The cleanup has to happen although someone else holds the nodes.
    RefPtr<ImageButton> keepButton(start);
    RefPtr<Layer> keepLayer(layer);
    director().runWithScene(a);
    runFrames(10);
    // Ten frames are about 0.17 s, still within the first 0.3 s of growing towards 1.1.
    EXPECT_GT(start->scale(), 1.0f);
    director().replaceScene(ProbeScene::create(journal, "B"));
    runFrames(1);
    const float frozen = start->scale();
    EXPECT_EQ(start->runningActionCount(), 0);
    EXPECT_EQ(layer->runningActionCount(), 0);
    EXPECT_FALSE(layer->isUpdateScheduled());
    EXPECT_TRUE(closure.expired());
    // The queued callback was due after 5 s, or 300 frames. Running 400 would expose it, and would
    // also show any further pulsing of the button.
    runFrames(400);
    EXPECT_EQ(start->scale(), frozen);
    EXPECT_EQ(journal->countPrefix("late"), 0);
    EXPECT_FALSE(start->isRunning());
}

TEST_F(SceneChangeTest, AChildAddedToTheIncomingSceneDuringTheFadeEntersWithIt) {
    director().runWithScene(ProbeScene::create(journal, "A"));
    runFrames(1);
    ProbeScene* b = ProbeScene::create(journal, "B");
    director().replaceSceneWithFade(0.7f, b);
    runFrames(5);
    Node* banner = Node::create();
    // The incoming scene entered when the fade began, so it is already running here and a child
    // added to it starts running at once. The closure holds plain pointers and is meant to run in
    // the very next frame, before the new banner could be released for want of a parent.
    MainThreadQueue::shared().post([b, banner] {
        b->addChild(banner, 100, 999);
        banner->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    });
    runFrames(1);
    EXPECT_TRUE(banner->isRunning());
    EXPECT_NEAR(banner->positionX(), 1.0f, 1e-4f) << "a completion runs before the action step";
    EXPECT_EQ(b->getChildByTag(999), banner);
}

TEST_F(SceneChangeTest, ANullSceneIsIgnoredWithALogLine) {
    ProbeScene* a = ProbeScene::create(journal, "A");
    // The ignored call must not stand in the way of the valid request after it. The two later null
    // requests likewise leave A on stage and start no fade.
    director().runWithScene(nullptr);
    director().runWithScene(a);
    runFrames(1);
    director().replaceScene(nullptr);
    director().replaceSceneWithFade(0.7f, nullptr);
    runFrames(2);
    EXPECT_EQ(director().runningScene(), a);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(log().count("null scene"), 3);
}

}  // namespace
}  // namespace engine
