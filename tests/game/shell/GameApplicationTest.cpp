/*
 * Starts the application on surfaces of several sizes and checks what its start handler sets up,
 * then sends it to the background and back to see time and music stop and go on.
 * startApplication() restarts the host with the director left unconfigured, so the values read
 * afterwards come from the handler. The application is owned by the fixture and has to go before
 * the next one is made.
 */
#include "game/shell/GameApplication.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/action/MoveBy.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "game/shell/LogoScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/shell/ShellTest.h"

namespace {

class GameApplicationTest : public ShellTest {
protected:
    // A desktop-like start: no view attached and nothing configured before the start handler.
    void startApplication(int widthPixels, int heightPixels) {
        testsupport::HostOptions options;
        options.surfaceWidthPixels = widthPixels;
        options.surfaceHeightPixels = heightPixels;
        options.configureDirector = false;
        options.attachView = false;
        restartHost(options);
        // The attributes are static, so those of an earlier start could otherwise satisfy the
        // check that the handler has set them.
        engine::View::resetSurfaceAttributes();
        m_app = std::make_unique<GameApplication>();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(host().start());
    }

    void TearDown() override {
        // The director is reset while the application still exists, and the base fixture, whose
        // TearDown this override replaces, is called last.
        engine::Director::shared().reset();
        m_app.reset();
        ShellTest::TearDown();
    }

    std::unique_ptr<GameApplication> m_app;
};

TEST_F(GameApplicationTest, StartHandlerFitsTheDesignWidthToEverySurface) {
    struct Case {
        int width, height;
        float visibleHeight;
    };
    // The visible height is height x 480 / width, rounded up: 1280 x 480 / 720 is 853.3, so 854,
    // while 960 x 480 / 640 is exactly 720.
    const Case cases[] = {
        {768, 1024, 640},  {1536, 2048, 640}, {640, 960, 720},   {800, 1280, 768}, {1200, 1920, 768},
        {480, 800, 800},   {720, 1280, 854},  {1080, 1920, 854}, {1440, 2560, 854}, {1080, 2160, 960},
        {1080, 2340, 1040}, {540, 960, 854},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        startApplication(c.width, c.height);
        EXPECT_EQ(director().visibleSize(), engine::Size(480.0f, c.visibleHeight));
        // make_unique builds the new application before the assignment destroys the old one, so
        // without this reset two would exist at once in the next pass.
        m_app.reset();
    }
}

TEST_F(GameApplicationTest, StartHandlerMakesTheWindowSetsTheDisplayAndRunsTheLogo) {
    startApplication(540, 960);
    ASSERT_TRUE(director().hasView());
    EXPECT_EQ(director().view()->title(), "My Game");
    EXPECT_FALSE(director().showsStats());
    EXPECT_DOUBLE_EQ(director().frameInterval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(director().contentScaleFactor(), 2.0f);
    EXPECT_TRUE(CommonItem::sharedCommonItem()->m_adsPending);

    ASSERT_TRUE(engine::View::hasSurfaceAttributes());
    const engine::SurfaceAttributes attributes = engine::View::surfaceAttributes();
    EXPECT_EQ((std::vector<int>{attributes.red, attributes.green, attributes.blue, attributes.alpha,
                                attributes.depth, attributes.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    // The logo is the first scene, without a transition: it runs after the first frame.
    runFrames(1);
    EXPECT_NE(runningLayer<LogoScene>(), nullptr);
    EXPECT_FALSE(director().isFading());
}

TEST_F(GameApplicationTest, BackgroundStopsTimeAndPausesTheMusicOnlyWithSoundOn) {
    for (int soundOff : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "sound off " << soundOff);
        startApplication(540, 960);
        runFrames(1);
        CommonItem::sharedCommonItem()->m_isSoundOff = soundOff;
        // Played directly, whatever the sound setting, so that there is music to pause in both
        // passes; clearing the calls keeps this one out of the comparison below.
        audio().playMusic("sound/title.ogg", true);
        audio().clearCalls();

        engine::Node* probe = engine::Node::create();
        director().runningScene()->addChild(probe);
        probe->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
        runFrames(1);
        const float before = probe->position().x;

        host().enterBackground();
        EXPECT_FALSE(director().isLoopRunning());
        // Two seconds is longer than the probe's one-second move, so if time still ran it would
        // have gone the full 60.
        runFrames(120);
        EXPECT_FLOAT_EQ(probe->position().x, before);

        host().enterForeground();
        EXPECT_TRUE(director().isLoopRunning());
        runFrames(1);  // counts as no time
        EXPECT_FLOAT_EQ(probe->position().x, before);
        runFrames(1);
        EXPECT_GT(probe->position().x, before);

        std::vector<engine::AudioCallKind> kinds;
        for (const auto& call : audio().calls()) kinds.push_back(call.kind);
        if (soundOff == 0) {
            EXPECT_EQ(kinds, (std::vector<engine::AudioCallKind>{engine::AudioCallKind::PauseMusic,
                                                                 engine::AudioCallKind::ResumeMusic}));
        } else {
            EXPECT_TRUE(kinds.empty());
        }
        m_app.reset();
    }
}

TEST_F(GameApplicationTest, MusicStoppedBeforeTheBackgroundStaysStopped) {
    startApplication(540, 960);
    runFrames(1);
    audio().playMusic("sound/game.ogg", true);
    audio().stopMusic();
    host().enterBackground();
    host().enterForeground();
    // The state is checked, not the calls, since what matters is that coming back does not start
    // stopped music again.
    EXPECT_EQ(audio().musicState(), engine::MusicState::Stopped);
}

}  // namespace
