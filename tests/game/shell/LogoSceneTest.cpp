/*
 * Runs the logo as the first scene and checks how long it stays and which scene follows for each
 * stored "FIRSTFLG". 0 or no value leads to the opening, 1 to the title, and 2 or -1 keeps the
 * logo. The same choice is tested with the animation data missing or damaged, where the time
 * measured with whole data by runLogo() gives the frame in which the logo must leave.
 */
#include "game/shell/LogoScene.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/shell/ShellTest.h"
#include "tests/support/DamagedResources.h"

namespace {

class LogoSceneTest : public ShellTest {
protected:
    // Runs the logo as the first scene and steps frames until another scene class runs; returns
    // the frames stepped, or -1 when the logo is still there after maxFrames.
    int runLogo(int maxFrames) {
        director().runWithScene(LogoScene::createScene());
        for (int frame = 1; frame <= maxFrames; ++frame) {
            runFrames(1);
            // The first frame brings the logo in, so leaving is looked for from the second on. The
            // result is the first frame in which the logo no longer runs, which the damaged-data
            // test relies on to the exact frame.
            if (frame > 1 && runningLayer<LogoScene>() == nullptr) return frame;
        }
        return -1;
    }
};

TEST_F(LogoSceneTest, ShowsTheAnimationScaledInTheMiddle) {
    director().runWithScene(LogoScene::createScene());
    runFrames(1);
    LogoScene* logo = runningLayer<LogoScene>();
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->m_logoAnimation, nullptr);
    EXPECT_EQ(logo->m_logoAnimation->position(), engine::Vec2(240.0f, visibleSize().height / 2));
    EXPECT_FLOAT_EQ(logo->m_logoAnimation->scale(), 1.5f);
    EXPECT_EQ(logo->childCount(), 1);
    EXPECT_GT(logo->m_logoAnimation->contentSize().width, 0.0f);
}

TEST_F(LogoSceneTest, FirstLaunchGoesToTheOpeningAndLaterOnesToTheTitle) {
    struct Case {
        const char* name;
        int stored;  // -1: never stored
        bool opening;
    };
    for (const Case& c : {Case{"never stored", -1, true}, Case{"seen", 1, false}, Case{"zero", 0, true}}) {
        SCOPED_TRACE(c.name);
        restartHost(hostOptions());
        // Here -1 just skips the store. A -1 that is really stored is another case: it keeps the
        // logo for good, as the next test shows.
        if (c.stored >= 0) storeSetting("FIRSTFLG", c.stored);
        const int frames = runLogo(60 * 10);
        ASSERT_GT(frames, 0) << "the logo never left";
        // The logo shows for about two seconds (its movement's blend-in).
        EXPECT_GT(frames, 60);
        EXPECT_LT(frames, 60 * 4);
        EXPECT_FALSE(director().isFading()) << "the change out of the logo is plain";
        if (c.opening) {
            EXPECT_NE(runningLayer<OpningMovie>(), nullptr);
        } else {
            EXPECT_NE(runningLayer<TitleScene>(), nullptr);
        }
        // The id is the title's in all three cases, even when the opening is the scene that runs.
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_TITLE);
        director().reset();
    }
}

TEST_F(LogoSceneTest, AnyOtherStoredValueKeepsTheLogoForGood) {
    for (const int stored : {2, -1}) {
        SCOPED_TRACE(::testing::Message() << "FIRSTFLG " << stored);
        restartHost(hostOptions());
        storeSetting("FIRSTFLG", stored);
        EXPECT_EQ(runLogo(60 * 20), -1);
        EXPECT_NE(runningLayer<LogoScene>(), nullptr);
        director().reset();
    }
}

// Without its animation the logo shows nothing, and goes on in the very frame in which the
// movement's event would have ended it, to the scene that event would have chosen.
TEST_F(LogoSceneTest, WithoutItsAnimationDataTheLogoGoesOnWhenItsMovementWouldHave) {
    const int framesWithData = runLogo(60 * 10);
    // This also rules out the -1 of a logo that never left, which would make the frame counts
    // below meaningless.
    ASSERT_GT(framesWithData, 60);
    director().reset();

    struct Case {
        const char* name;
        void (*damage)(testsupport::DamagedResources&);
        const char* storeLine;  // the animation data store's own line, if any
    };
    const Case cases[] = {
        {"missing", [](testsupport::DamagedResources& r) { r.remove("Rogo/Rogo/Rogo.ExportJson"); },
         "No such file"},
        {"unreadable",
         [](testsupport::DamagedResources& r) { r.replaceWithFolder("Rogo/Rogo/Rogo.ExportJson"); },
         "a folder, not a file"},
        {"without the movement",
         [](testsupport::DamagedResources& r) {
             // This file is readable and has the armature, but its one movement has another name.
             // The logo must then count as having no animation, or it would wait for an event that
             // cannot come.
             r.replaceWithText("Rogo/Rogo/Rogo.ExportJson",
                               R"({"format": "marovane-skeleton", "version": 1, "armatures": [{"name": "Rogo",
                                   "parts": [{"name": "p", "picture": "rogo_mark.png"}],
                                   "movements": [{"name": "Other", "frames": 10}]}]})");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        for (const int firstFlag : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", FIRSTFLG " + std::to_string(firstFlag));
            testsupport::DamagedResources resources;
            c.damage(resources);
            restartHost(hostOptions());
            storeSetting("FIRSTFLG", firstFlag);
            // Cleared after the restart and before the scene is made, so the counts below belong
            // to this logo alone.
            log().clear();

            director().runWithScene(LogoScene::createScene());
            runFrames(1);
            LogoScene* logo = runningLayer<LogoScene>();
            ASSERT_NE(logo, nullptr);
            EXPECT_EQ(logo->m_logoAnimation, nullptr);
            EXPECT_EQ(logo->childCount(), 0);
            EXPECT_EQ(log().count("logo:"), 1);
            if (c.storeLine) {
                EXPECT_EQ(log().count(c.storeLine), 1);
            }

            // One frame has already run, so this makes framesWithData - 1 in all. If the whole
            // logo left in frame 120, 1 + 118 gives 119, and the single frame after it must bring
            // the change.
            runFrames(framesWithData - 2);
            EXPECT_NE(runningLayer<LogoScene>(), nullptr) << "one frame before the movement would end";
            runFrames(1);
            EXPECT_EQ(runningLayer<LogoScene>(), nullptr);
            EXPECT_FALSE(director().isFading());
            if (firstFlag == 0) {
                EXPECT_NE(runningLayer<OpningMovie>(), nullptr);
            } else {
                EXPECT_NE(runningLayer<TitleScene>(), nullptr);
            }
            // Counted again after the change: the logo reports its missing animation once, and not
            // a second time when it leaves.
            EXPECT_EQ(log().count("logo:"), 1);
            director().reset();
        }
    }
}

TEST_F(LogoSceneTest, WithoutItsAnimationDataAnyOtherStoredValueStillKeepsTheLogo) {
    testsupport::DamagedResources resources;
    resources.remove("Rogo/Rogo/Rogo.ExportJson");
    storeSetting("FIRSTFLG", 2);
    // Twenty seconds is far beyond the usual two, so the timed way out must follow the flag just
    // as the movement's event does. The -1 is runLogo()'s result for a logo still there, not a
    // stored value.
    EXPECT_EQ(runLogo(60 * 20), -1);
    EXPECT_NE(runningLayer<LogoScene>(), nullptr);
}

TEST_F(LogoSceneTest, TouchesDoNothing) {
    director().runWithScene(LogoScene::createScene());
    runFrames(1);
    for (int i = 0; i < 5; ++i) tap(240.0f, 400.0f);
    EXPECT_NE(runningLayer<LogoScene>(), nullptr);
    // The calls are not cleared beforehand, so this shows that the logo itself makes no sound
    // either.
    EXPECT_TRUE(audio().calls().empty());
}

}  // namespace
