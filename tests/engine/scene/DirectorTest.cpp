/*
 * Checks how the director fits a design 480 points wide onto surfaces of many shapes, and how it
 * runs, stops and restarts its frame loop. The tests step a headless host by hand: they queue
 * touches, posted work and scene changes, run whole frames, then look at what came out. Small
 * probe types write lines into a shared journal from their overrides, so the order of steps inside
 * a frame can be compared as a list of strings. Tests that need another surface restart the host
 * with new options before they read the director again.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/media/Texture.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "engine/scene/View.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Renderer.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using DirectorTest = testsupport::HeadlessTest;

// The expected heights follow from scale = width / 480 and height = ceil(surface height / scale),
// both in float. For 720 x 1280 the scale is 1.5 and 1280 / 1.5 = 853.33, so the height is 854;
// for 1080 x 2340 the scale is 2.25 and the division gives exactly 1040.
TEST_F(DirectorTest, DesignHeightIsRoundedUpInSinglePrecision) {
    struct Case {
        int w, h;
        float height;
    };
    const Case cases[] = {{768, 1024, 640},  {1536, 2048, 640}, {640, 960, 720},   {800, 1280, 768},
                          {1200, 1920, 768}, {480, 800, 800},   {720, 1280, 854},  {1080, 1920, 854},
                          {1440, 2560, 854}, {1080, 2160, 960}, {1080, 2340, 1040}, {540, 960, 854}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        EXPECT_EQ(Director::fixedWidthDesignHeight(c.w, c.h, 480.0f), c.height);
        testsupport::HostOptions options;
        options.surfaceWidthPixels = c.w;
        options.surfaceHeightPixels = c.h;
        // The restart gives the director the new surface, so its live size is held to the same
        // table as the static function.
        restartHost(options);
        EXPECT_EQ(director().visibleSize(), Size(480.0f, c.height));
        EXPECT_EQ(director().visibleOrigin(), Vec2(0.0f, 0.0f));
        // The design rectangle covers the surface; the excess is less than one point.
        const float scale = director().pixelsPerPoint();
        // For 720 x 1280 this is 854 * 1.5 = 1281 pixels: not below 1280, and the 1 pixel of
        // excess is under the 1.5 pixels of a point.
        EXPECT_GE(c.height * scale, static_cast<float>(c.h));
        EXPECT_LT(c.height * scale - static_cast<float>(c.h), scale);
    }
    // The double-precision trap: dividing in double by the float scale gives 769 for 800 x 1280.
    const float scale = 800.0f / 480.0f;
    // 5/3 becomes about 1.66666663 in float, a little too small, so the double quotient lies just
    // above 768 and ceil lifts it to 769. A float division rounds that remainder away and stays at
    // 768.
    EXPECT_EQ(std::ceil(1280.0 / static_cast<double>(scale)), 769.0);
}

TEST_F(DirectorTest, ContentScaleTwoHalvesPictureSizes) {
    EXPECT_EQ(director().contentScaleFactor(), 2.0f);
    EXPECT_EQ(engine::contentScaleFactor(), 2.0f);
    // Points are pixels divided by the factor of 2, for a picture loaded by name and for a texture
    // made from raw pixels (four bytes each) alike.
    addTestPicture("test/full.png", 960, 1920);
    Sprite* sprite = Sprite::create("test/full.png");
    EXPECT_EQ(sprite->contentSize(), Size(480, 960));
    Texture* banner = Texture::createWithPixels(300, 100, std::vector<std::uint8_t>(300 * 100 * 4));
    EXPECT_EQ(Sprite::createWithTexture(banner)->contentSize(), Size(150, 50));
}

TEST_F(DirectorTest, ViewToDesignInvertsTheDrawingMapping) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{540, 960}, Case{1080, 1920}, Case{800, 1280}, Case{768, 1024}}) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        testsupport::HostOptions options;
        options.surfaceWidthPixels = c.w;
        options.surfaceHeightPixels = c.h;
        restartHost(options);
        const float s = director().pixelsPerPoint();
        EXPECT_FLOAT_EQ(s, c.w / 480.0f);
        // Bottom-left pixel corner is the design origin: the excess is cut at the top.
        EXPECT_EQ(director().viewToDesign(Vec2(0.0f, static_cast<float>(c.h))), Vec2(0, 0));
        // The middle column is x = W/2 exactly (the game's left/right split).
        EXPECT_FLOAT_EQ(director().viewToDesign(Vec2(c.w / 2.0f, 0.0f)).x, 240.0f);
        // The round trip has a tolerance because some scales, such as 768 / 480 = 1.6, are not
        // exact in float.
        for (const Vec2 design : {Vec2(0, 0), Vec2(240, 427), Vec2(480, 1), Vec2(13.5f, 600.25f)}) {
            const Vec2 back = director().viewToDesign(director().designToView(design));
            EXPECT_NEAR(back.x, design.x, 1e-3f);
            EXPECT_NEAR(back.y, design.y, 1e-3f);
        }
        const Vec2 inView(100, 200);
        const float height = director().visibleSize().height;
        // This conversion flips y and does not scale, as its input is already in points counted
        // from the top: on the 1080 x 1920 surface, 854 points high, y = 200 becomes 654.
        EXPECT_EQ(director().convertToGL(inView), Vec2(100, height - 200));
        RefPtr<Touch> touch(Touch::create(1, Vec2(100, 50), height));
        // The touch got the same height when it was created, so both ways of flipping y must
        // agree.
        EXPECT_EQ(director().convertToGL(touch->locationInView()), touch->location());
    }
}

// Records what happens in a frame, in order.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
};

// A node that journals its own life. It shares ownership of the journal because its destructor
// writes there too, and that can run at the end of a frame, long after the code that created the
// node has moved on.
class ProbeNode : public Node {
public:
    static ProbeNode* create(std::shared_ptr<Journal> journal, std::string name) {
        auto* node = new ProbeNode();
        node->m_journal = std::move(journal);
        node->m_name = std::move(name);
        // The caller gets a pointer it does not own. A node that is given to no parent dies when
        // the pool is drained at the end of the frame.
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        m_journal->add(m_name + ".update");
        deltas.push_back(dt);
    }
    void onEnter() override {
        Node::onEnter();
        m_journal->add(m_name + ".enter");
    }
    void onExit() override {
        Node::onExit();
        m_journal->add(m_name + ".exit");
    }
    ~ProbeNode() override { m_journal->add(m_name + ".destroyed"); }
    std::vector<float> deltas;

private:
    std::shared_ptr<Journal> m_journal;
    std::string m_name;
};

// Ignores the draw list: what counts is the moment in the frame at which the draw call comes.
class JournalRenderer : public Renderer {
public:
    explicit JournalRenderer(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}
    void drawFrame(const DrawList&) override { m_journal->add("draw"); }

private:
    std::shared_ptr<Journal> m_journal;
};

TEST_F(DirectorTest, OneFrameRunsItsStepsInTheFixedOrder) {
    auto journal = std::make_shared<Journal>();
    JournalRenderer journalRenderer(journal);
    director().setRenderer(&journalRenderer);
    Scene* scene = runEmptyScene();
    ProbeNode* node = ProbeNode::create(journal, "node");
    scene->addChild(node);
    node->scheduleUpdate();
    TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [journal](const std::vector<Touch*>&, Event*) { journal->add("touch"); };
    node->addTouchListener(listener);
    runFrames(1);
    // The frame before this one already wrote lines such as node.enter; dropping them leaves the
    // list to the one frame under test.
    journal->lines.clear();

    host().touchesBegan({{1, Vec2(10, 10)}});
    MainThreadQueue::shared().post([journal] { journal->add("completion"); });
    node->runAction(CallFunc::create([journal] { journal->add("action"); }));
    // Asked for before the frame, the switch takes effect after the updates: the old scene still
    // gets its action and its update, leaves before the draw, and its node is destroyed last,
    // after the pooled one.
    director().replaceScene(Scene::create());
    {
        // Released at the end of this frame: nothing else holds it.
        ProbeNode* doomed = ProbeNode::create(journal, "pooled");
        (void)doomed;
    }
    runFrames(1);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"touch", "completion", "action", "node.update", "node.exit",
                                                        "draw", "pooled.destroyed", "node.destroyed"}));
}

TEST_F(DirectorTest, FirstFrameAndTheFirstFrameAfterARestartCountAsNoTime) {
    auto journal = std::make_shared<Journal>();
    Scene* scene = Scene::create();
    ProbeNode* node = ProbeNode::create(journal, "node");
    scene->addChild(node);
    node->scheduleUpdate();
    director().runWithScene(scene);
    runFrames(1);
    EXPECT_EQ(director().frameDelta(), 0.0);
    runFrames(1);
    EXPECT_DOUBLE_EQ(director().frameDelta(), 1.0 / 60.0);

    bool fired = false;
    // The 30 frames before the stop, one of zero length after the restart and 29 more add up to
    // 59/60 s, so the one-second delay is still waiting; the next frame completes it. The move
    // covers 120 points in 2 s and so stands at 60 by then.
    node->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([&] { fired = true; })}));
    node->runAction(MoveBy::create(2.0f, Vec2(120, 0)));
    runFrames(30);
    const float x = node->positionX();
    const std::uint64_t frames = director().frameCount();
    const std::size_t updates = node->deltas.size();

    director().stopLoop();
    // If this pause were counted in the first delta after the restart, both actions could finish
    // in a single jump.
    runSeconds(600.0);  // ten minutes in the background
    EXPECT_EQ(director().frameCount(), frames);
    EXPECT_EQ(node->deltas.size(), updates);
    EXPECT_FALSE(fired);
    director().startLoop();
    runFrames(1);
    EXPECT_EQ(node->deltas.back(), 0.0f);
    EXPECT_EQ(node->positionX(), x) << "the first frame after the restart moves nothing";
    EXPECT_FALSE(fired);
    runFrames(29);
    EXPECT_FALSE(fired);
    runFrames(1);
    EXPECT_TRUE(fired) << "the delay goes on where it stopped";
    EXPECT_NEAR(node->positionX(), 60.0f, 1e-3f);
}

// With a private base, code outside the class cannot convert a pointer to Application; asBase does
// it from inside, where the conversion is allowed. The counters show how often each callback came.
class RecordingApplication : private Application {
public:
    bool onStart() override {
        ++starts;
        Director& director = Director::shared();
        // A view that is already attached is kept; one is created only when there is none.
        if (!director.hasView()) director.setView(View::create("My Game"));
        director.setShowStats(false);
        setFrameInterval(1.0 / 60.0);
        director.setContentScaleFactor(2.0f);
        director.setDesignResolution(Size(480, 960), FitPolicy::FixedWidth);
        return true;
    }
    void onBackground() override {
        ++backgrounds;
        Director::shared().stopLoop();
    }
    void onForeground() override {
        ++foregrounds;
        Director::shared().startLoop();
    }
    void surfaceAttributes() override { View::setSurfaceAttributes(SurfaceAttributes{8, 8, 8, 8, 24, 8}); }
    Application* asBase() { return this; }
    int starts = 0, backgrounds = 0, foregrounds = 0;
};

TEST_F(DirectorTest, PrivatelyDerivedApplicationIsStartedThroughItsBase) {
    testsupport::HostOptions options;
    options.surfaceWidthPixels = 1080;
    options.surfaceHeightPixels = 2340;
    // With no view attached and no director set up by the host, what the later checks find has to
    // come from onStart.
    options.attachView = false;
    options.configureDirector = false;
    restartHost(options);
    {
        RecordingApplication app;
        // Constructing the object is enough to register it. The inner block ends its life early,
        // so that the last check can see the instance go back to null.
        EXPECT_EQ(Application::instance(), app.asBase());
        EXPECT_FALSE(director().hasView());
        EXPECT_TRUE(host().start());
        EXPECT_EQ(app.starts, 1);
        ASSERT_TRUE(director().hasView());
        EXPECT_EQ(director().view()->title(), "My Game");
        EXPECT_EQ(director().visibleSize(), Size(480, 1040));
        ASSERT_TRUE(View::hasSurfaceAttributes());
        const SurfaceAttributes a = View::surfaceAttributes();
        EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
                  std::vector<int>({8, 8, 8, 8, 24, 8}));

        runEmptyScene();
        const std::uint64_t frames = director().frameCount();
        enterBackground();
        runFrames(100);
        EXPECT_EQ(director().frameCount(), frames);
        enterForeground();
        runFrames(1);
        // The 100 frames in the background added nothing to the count, and the first one after the
        // return adds one with a delta of zero, because onForeground restarts the loop.
        EXPECT_EQ(director().frameCount(), frames + 1);
        EXPECT_EQ(director().frameDelta(), 0.0);
        EXPECT_EQ(app.backgrounds, 1);
        EXPECT_EQ(app.foregrounds, 1);
        EXPECT_EQ(app.starts, 1);
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

TEST_F(DirectorTest, TouchesAndCompletionsWaitWhileTheLoopIsStopped) {
    Scene* scene = runEmptyScene();
    int batches = 0;
    TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
    listener->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { ++batches; };
    scene->addTouchListener(listener);
    bool completed = false;
    director().stopLoop();
    // The tap and the posted job both arrive while the loop is stopped. They must be held, neither
    // dropped nor delivered early: five skipped frames change nothing, and the first running frame
    // delivers each of them once.
    host().tap(10, 10);
    MainThreadQueue::shared().post([&] { completed = true; });
    runFrames(5);
    EXPECT_EQ(batches, 0);
    EXPECT_FALSE(completed);
    director().startLoop();
    runFrames(1);
    EXPECT_EQ(batches, 1);
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace engine
