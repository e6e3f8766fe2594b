// The result screen: layout by visible height, music, the ways out, and the review prompt with
// its visit counter across visits.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/ads/AdCallLog.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "game/play/GameScene.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/shell/TitleResultFixture.h"

namespace {

using engine::AdCallKind;
using engine::AdCallLog;

// Filled by buttonsOf, which sets either all three pointers or none, so a null check on retry
// covers giveUp and share too.
struct ResultButtons {
    engine::ImageButton* retry = nullptr;
    engine::ImageButton* giveUp = nullptr;
    engine::ImageButton* share = nullptr;
};

// Picks the buttons by menu z order 4 and names them by their position in the list, so a change in
// the order the screen adds its menus would swap the roles unnoticed here. Any count but three
// records a failure and returns null pointers. The check is EXPECT because a gtest ASSERT cannot
// be used in a function that returns a value.
ResultButtons buttonsOf(const ResultScene& result) {
    std::vector<engine::ImageButton*> found;
    for (const MenuButton& b : menuButtons(result))
        if (b.menuZOrder == 4)
            found.push_back(b.button);
    EXPECT_EQ(found.size(), 3u);
    if (found.size() != 3u)
        return {};
    return {found[0], found[1], found[2]};
}

// Looks at the first child only. A null menu, or a first child that is not an ImageButton, gives
// null.
engine::ImageButton* buttonOf(const engine::Menu* menu) {
    return menu ? dynamic_cast<engine::ImageButton*>(menu->children().at(0).get()) : nullptr;
}

// Compares addresses among the direct children and never dereferences the child, so it can be
// asked about a node that has already been removed.
bool hasChild(const engine::Node& parent, const engine::Node* child) {
    for (const auto& c : parent.children())
        if (c.get() == child)
            return true;
    return false;
}

class ResultSceneTest : public TitleResultTest {
protected:
    // One more visit: a new result screen replaces the running scene and enters.
    ResultScene* visit() {
        // The scene id is set before the scene is built, as in the layout test. The tests start a
        // first scene with runEmptyScene, so that there is one to replace.
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_RESULT;
        director().replaceScene(ResultScene::createScene());
        runFrames(1);
        return running<ResultScene>();
    }
    // The log's total, not the count of one visit: callers either take the difference around a
    // visit or clear the log first.
    int interstitials() const { return AdCallLog::shared().count(AdCallKind::ShowInterstitial); }
};

TEST_F(ResultSceneTest, LayoutByVisibleHeight) {
    struct Case {
        int surfaceWidth, surfaceHeight;
        // H is the visible height once the surface is scaled to a width of 480: 768 x 1024 gives
        // 1024 * 480 / 768 = 640, and 640 x 960 gives 720. B and T are the expected bottom and top
        // margins. The 720 and 721 rows sit on either side of the step at which the banner and its
        // top margin of 110 appear.
        float H, B, T;
        bool banner;
    };
    const Case cases[] = {
        {768, 1024, 640.0f, 0.0f, 0.0f, false},
        {640, 960, 720.0f, 75.0f, 0.0f, false},
        {480, 721, 721.0f, 75.0f, 110.0f, true},
        {480, 730, 730.0f, 75.0f, 110.0f, true},  // asks here, though the title does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "H = " << c.H);
        testsupport::HostOptions options;
        options.surfaceWidthPixels = c.surfaceWidth;
        options.surfaceHeightPixels = c.surfaceHeight;
        restartHost(options);
        // Cleared just before the scene is built, so that the exact list compared below holds the
        // calls of createScene alone.
        audio().clearCalls();
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_RESULT;
        engine::Scene* scene = ResultScene::createScene();
        // No frame has run yet, so this shows that the request is made while the scene is being
        // built. It has to be read before settleHttp empties the queue.
        EXPECT_EQ(engine::HttpClient::shared().pendingCount(), c.banner ? 1u : 0u);
        EXPECT_EQ(audio().describedCalls(),
                  (std::vector<std::string>{"setMusicVolume 1.00", "preloadMusic sound/result.ogg",
                                            "playMusic sound/result.ogg loop=1", "setEffectsVolume 1.00",
                                            "preloadEffect sound/button.ogg"}));
        director().runWithScene(scene);
        runFrames(1);
        ResultScene* result = running<ResultScene>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->m_bottomMargin, c.B);
        EXPECT_EQ(result->m_topMargin, c.T);
        EXPECT_EQ(result->m_showBanner, c.banner);
        EXPECT_FALSE(result->m_isTweeting);

        engine::Node* picture = result->children().front().get();
        EXPECT_EQ(picture->zOrder(), 1);
        EXPECT_EQ(picture->anchorPoint(), engine::Vec2(0.5f, 0.0f));
        // With the anchor at the bottom centre, the picture is centred in the width of 480 and
        // stands on the bottom margin.
        EXPECT_EQ(picture->position(), engine::Vec2(240.0f, c.B));

        const ResultButtons b = buttonsOf(*result);
        ASSERT_NE(b.retry, nullptr);
        EXPECT_FLOAT_EQ(b.retry->positionX(), 368.0f);
        EXPECT_FLOAT_EQ(b.retry->boundingBox().getMinY(), c.B + 45.0f);
        EXPECT_EQ(b.giveUp->position(), engine::Vec2(200.0f, c.B + 70.0f));
        EXPECT_FLOAT_EQ(b.share->boundingBox().getMaxX(), 460.0f);
        // The share button hangs from the top margin while the other two rise from the bottom one.
        // For H = 721 its upper edge is at 721 - 110 - 20 = 591.
        EXPECT_FLOAT_EQ(b.share->boundingBox().getMaxY(), c.H - c.T - 20.0f);
        settleHttp();
        EXPECT_EQ(result->getChildByTag(999) != nullptr, c.banner);
        director().reset();
    }
}

TEST_F(ResultSceneTest, VisitsOneToTenWithLater) {
    runEmptyScene();
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(testing::Message() << "visit " << n);
        const int before = interstitials();
        ResultScene* result = visit();
        ASSERT_NE(result, nullptr);
        // Starting with nothing stored, visits 1 to 4 leave 1 to 4 in the counter. Visit 5 finds
        // 4, opens the window in place of the interstitial and stores 0, and visit 10 repeats
        // this.
        const bool review = n % 5 == 0;
        EXPECT_EQ(result->m_isReviewOpen, review);
        EXPECT_EQ(interstitials() - before, review ? 0 : 1);
        EXPECT_EQ(storedSetting("REVIEWCNT"), n % 5);
        if (review) {
            const int sounds = buttonSounds();
            tapNode(buttonOf(result->m_reviewLaterMenu));
            EXPECT_FALSE(result->m_isReviewOpen);
            EXPECT_EQ(buttonSounds(), sounds + 1);
            EXPECT_FALSE(hasChild(*result, result->m_reviewWindow));
            EXPECT_EQ(storedSetting("REVIEWNO"), -1000);  // Later stores nothing
        }
    }
}

TEST_F(ResultSceneTest, NoAndOkEndTheReviewForGood) {
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case c : {Case{"No", false}, Case{"OK", true}}) {
        SCOPED_TRACE(c.name);
        restartHost({});
        java().clear();
        // A stored 4 makes the very next visit open the window, which saves four visits of
        // preparation.
        ASSERT_TRUE(engine::SettingsStore::shared().seed({{"REVIEWCNT", 4}}));
        runEmptyScene();
        ResultScene* result = visit();
        ASSERT_TRUE(result->m_isReviewOpen);
        // Kept from before the tap, so that the later search for the window does not depend on
        // what the press leaves in the field.
        engine::Sprite* window = result->m_reviewWindow;
        tapNode(buttonOf(c.ok ? result->m_reviewOkMenu : result->m_reviewNoMenu));
        EXPECT_FALSE(result->m_isReviewOpen);
        EXPECT_EQ(storedSetting("REVIEWNO"), 1);
        EXPECT_FALSE(hasChild(*result, window));
        EXPECT_EQ(result->childCount(), 4 + (result->getChildByTag(999) ? 1 : 0));  // picture and three menus
        EXPECT_EQ(openedUrls(), c.ok ? std::vector<std::string>{CommonItem::sharedCommonItem()->m_reviewUrl}
                                     : std::vector<std::string>{});
        EXPECT_FALSE(director().isFading());  // the screen stays behind the store page

        // Every later visit shows the interstitial; the counter keeps cycling.
        for (int n = 1; n <= 6; ++n) {
            // The visit that opened the window stored 0, so these six store 1, 2, 3, 4, 0, 1. The
            // fifth finds a 4, which would open the window again if the stored REVIEWNO of 1 did
            // not prevent it.
            const int before = interstitials();
            result = visit();
            EXPECT_FALSE(result->m_isReviewOpen);
            EXPECT_EQ(interstitials() - before, 1);
        }
        EXPECT_EQ(storedSetting("REVIEWCNT"), 1);
        settleHttp();
        director().reset();
    }
}

TEST_F(ResultSceneTest, StoredCounterIsTestedUnchanged) {
    struct Case {
        std::int32_t count;
        std::int32_t reviewNo;
        bool window;
    };
    // The window is due when count + 1 is a multiple of five: 4 gives 5, 9 gives 10 and -1 gives
    // 0, while 7 gives 8. For the largest 32-bit value the sum would be 2147483648, which is no
    // multiple of five, so the interstitial is expected.
    const Case cases[] = {
        {4, 0, true},
        {9, 0, true},
        {7, 0, false},
        {-1, 0, true},
        {std::numeric_limits<std::int32_t>::max(), 0, false},
        {4, 1, false},
        // Only 1 ends the review: a damaged file's other values ask on as 0 does.
        {4, 2, true},
        {4, -1, true},
        {7, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "REVIEWCNT " << c.count << " REVIEWNO " << c.reviewNo);
        restartHost({});
        // The interstitial check below compares the absolute count, so calls from the previous
        // case must not remain in the log.
        AdCallLog::shared().clear();
        ASSERT_TRUE(engine::SettingsStore::shared().seed({{"REVIEWCNT", c.count}, {"REVIEWNO", c.reviewNo}}));
        runEmptyScene();
        ResultScene* result = visit();
        EXPECT_EQ(result->m_isReviewOpen, c.window);
        EXPECT_EQ(interstitials(), c.window ? 0 : 1);
        // The counter is written whether or not the window opens. Up to 3 it grows by one, so -1
        // becomes 0; from 4 on it returns to 0, so 7, 9 and the largest value all restart the
        // cycle.
        EXPECT_EQ(storedSetting("REVIEWCNT"), c.count <= 3 ? c.count + 1 : 0);
        settleHttp();
        director().reset();
    }
}

TEST_F(ResultSceneTest, ReviewWindowLayoutAndGuards) {
    useVisibleHeight(640);  // here the OK button overlaps the fly-again button
    ASSERT_TRUE(engine::SettingsStore::shared().seed({{"REVIEWCNT", 4}}));
    runEmptyScene();
    ResultScene* result = visit();
    ASSERT_TRUE(result->m_isReviewOpen);
    EXPECT_EQ(result->m_reviewWindow->position(), engine::Vec2(240.0f, 320.0f));
    EXPECT_EQ(result->m_reviewWindow->zOrder(), 9);
    engine::ImageButton* no = buttonOf(result->m_reviewNoMenu);
    engine::ImageButton* later = buttonOf(result->m_reviewLaterMenu);
    engine::ImageButton* ok = buttonOf(result->m_reviewOkMenu);
    for (const engine::Menu* menu :
         {result->m_reviewNoMenu, result->m_reviewLaterMenu, result->m_reviewOkMenu})
        EXPECT_EQ(menu->zOrder(), 120);
    EXPECT_EQ(no->position(), engine::Vec2(240.0f, 320.0f));
    // Checks the stacking order as well as the gap: No is on top, Later 20 below it and OK another
    // 20 below that.
    EXPECT_FLOAT_EQ(no->boundingBox().getMinY() - later->boundingBox().getMaxY(), 20.0f);
    EXPECT_FLOAT_EQ(later->boundingBox().getMinY() - ok->boundingBox().getMaxY(), 20.0f);
    EXPECT_FLOAT_EQ(later->positionX(), 240.0f);
    EXPECT_FLOAT_EQ(ok->positionX(), 240.0f);

    // Fly again, give up and share do nothing and play nothing; the pulses go on.
    const ResultButtons b = buttonsOf(*result);
    const float scaleBefore = b.retry->scale();
    // Aims 2 units inside the upper right corner, since OK covers part of this button and a tap at
    // the centre could land on OK and close the window.
    tap(b.retry->boundingBox().getMaxX() - 2.0f, b.retry->boundingBox().getMaxY() - 2.0f);
    tapNode(b.giveUp);
    tapNode(b.share);
    runFrames(10);
    EXPECT_EQ(buttonSounds(), 0);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_RESULT);
    EXPECT_FALSE(result->m_isTweeting);
    EXPECT_NE(b.retry->scale(), scaleBefore);

    // Where the OK button lies over the fly-again button, the review button takes the touch.
    const engine::Rect overlap = [&] {
        // The intersection runs from the larger minimum to the smaller maximum on each axis.
        // Buttons that do not overlap would give a width or height of zero or less, which the two
        // assertions after it catch before the tap.
        const engine::Rect a = ok->boundingBox();
        const engine::Rect r = b.retry->boundingBox();
        const float x0 = std::max(a.getMinX(), r.getMinX()), x1 = std::min(a.getMaxX(), r.getMaxX());
        const float y0 = std::max(a.getMinY(), r.getMinY()), y1 = std::min(a.getMaxY(), r.getMaxY());
        return engine::Rect(x0, y0, x1 - x0, y1 - y0);
    }();
    ASSERT_GT(overlap.size.width, 0.0f);
    ASSERT_GT(overlap.size.height, 0.0f);
    tap(overlap.getMidX(), overlap.getMidY());
    EXPECT_FALSE(result->m_isReviewOpen);
    // One opened page, one sound and no fade together show that OK alone received the touch.
    EXPECT_EQ(openedUrls().size(), 1u);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(buttonSounds(), 1);

    // Closed: fly again works again.
    tapNode(b.retry);
    EXPECT_TRUE(director().isFading());
}

TEST_F(ResultSceneTest, FlyAgainAndGiveUp) {
    struct Case {
        const char* name;
        bool retry;
        std::int32_t sceneId;
    };
    CommonItem::sharedCommonItem()->m_adsPending = false;  // the first title has made them
    for (const Case c : {Case{"fly again", true, SCENE_GAME}, Case{"give up", false, SCENE_TITLE}}) {
        SCOPED_TRACE(c.name);
        restartHost({});
        ResultScene* result = runResult();
        ASSERT_NE(result, nullptr);
        // The old screen is destroyed during this test, so a raw pointer could not be asked
        // whether it still exists; the weak handle reads null once it is gone.
        const engine::WeakHandle<ResultScene> weak(result);
        audio().clearCalls();
        const ResultButtons b = buttonsOf(*result);
        tapNode(c.retry ? b.retry : b.giveUp);
        // At least two rather than exactly two, because the next scene may add audio calls of its
        // own after the button sound and stopMusic.
        ASSERT_GE(audio().describedCalls().size(), 2u);
        EXPECT_EQ(audio().describedCalls()[0],
                  "playEffect sound/button.ogg loop=0 pitch=1.00 pan=0.00 gain=1.00");
        EXPECT_EQ(audio().describedCalls()[1], "stopMusic");
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, c.sceneId);
        EXPECT_TRUE(director().isFading());
        // The new scene already counts as the running one while the fade is still in progress.
        EXPECT_EQ(running<GameScene>() != nullptr, c.retry);
        EXPECT_EQ(running<TitleScene>() != nullptr, !c.retry);
        // 42 frames at 60 per second are the 0.7 s of the fade, after which the old screen must
        // have been released.
        runFrames(42);
        EXPECT_EQ(weak.get(), nullptr);
        EXPECT_EQ(AdCallLog::shared().count(AdCallKind::CreateInterstitial), 0);
        settleHttp();
        director().reset();
    }
}

TEST_F(ResultSceneTest, SoundOffKeepsTheScreenSilent) {
    // As a title with the switch off leaves it; the title after give-up reads the setting again.
    CommonItem::sharedCommonItem()->m_isSoundOff = 1;
    ASSERT_TRUE(engine::SettingsStore::shared().seed({{"REVIEWCNT", 4}, {"SOUNDFLG", 1}}));
    runEmptyScene();
    ResultScene* result = visit();
    EXPECT_TRUE(result->m_isReviewOpen);
    tapNode(buttonOf(result->m_reviewLaterMenu));
    EXPECT_FALSE(result->m_isReviewOpen);
    // Give up answers only because Later has closed the window first; with it open the press would
    // be ignored and no fade would start.
    tapNode(buttonsOf(*result).giveUp);
    EXPECT_TRUE(director().isFading());
    // The log is not cleared during the test, so this covers building the result screen, both
    // presses and the start of the title.
    EXPECT_TRUE(audio().calls().empty());
}

}  // namespace
