// The title screen: bands by visible height, the ads once per process, music, the sound switch,
// the Start and Game buttons.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "engine/ads/AdCallLog.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/KeyInput.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "game/play/GameScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/shell/TitleResultFixture.h"

namespace {

using engine::AdCall;
using engine::AdCallKind;
using engine::AdCallLog;

// The title's three buttons, found through their menus in the order the set-up adds them.
struct TitleButtons {
    // All three stay null unless buttonsOf() finds exactly three buttons.
    engine::ImageButton* start = nullptr;
    engine::ImageButton* game = nullptr;
    engine::ImageButton* share = nullptr;
};

// The checks here do not stop the test. On a wrong count the result holds null pointers, so a
// caller should assert on one of them before it uses the buttons. The mapping rests on order
// alone: a menu added earlier or later in the set-up would shift the names.
TitleButtons buttonsOf(const TitleScene& title) {
    std::vector<engine::ImageButton*> found;
    for (const MenuButton& b : menuButtons(title)) {
        EXPECT_EQ(b.menuZOrder, 3);
        found.push_back(b.button);
    }
    EXPECT_EQ(found.size(), 3u);
    if (found.size() != 3u)
        return {};
    return {found[0], found[1], found[2]};
}

float top(const engine::Node* n) {
    return n->boundingBox().getMaxY();
}
float left(const engine::Node* n) {
    return n->boundingBox().getMinX();
}
float right(const engine::Node* n) {
    return n->boundingBox().getMaxX();
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TitleSceneTest : public TitleResultTest {};

TEST_F(TitleSceneTest, BandsByVisibleHeight) {
    // The surface is in pixels, H and the margins in design points with the width fixed at 480. A
    // surface of 768 by 1024 gives 1024 * 480 / 768 = 640; one of 540 by 960 gives 853.33, which
    // is expected as 854.
    struct Case {
        int surfaceWidth, surfaceHeight;
        float H, bottomMargin, topMargin;
        bool adBanner, promoBanner;
    };
    // The pair 730 and 731 sits on either side of the limit for the promotion banner. The 75
    // points at the bottom go with the ad banner, the 110 at the top with the promotion banner.
    const Case cases[] = {
        {768, 1024, 640.0f, 0.0f, 0.0f, false, false},  // 4:3
        {480, 730, 730.0f, 75.0f, 0.0f, true, false},
        {480, 731, 731.0f, 75.0f, 110.0f, true, true},
        {540, 960, 854.0f, 75.0f, 110.0f, true, true},  // 16:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "H = " << c.H);
        testsupport::HostOptions options;
        options.surfaceWidthPixels = c.surfaceWidth;
        options.surfaceHeightPixels = c.surfaceHeight;
        restartHost(options);
        // SetUp ran once for the whole table, so each case puts back what the last title changed.
        // Without m_adsPending set again, the cases after the first would create no ads.
        AdCallLog::shared().clear();
        CommonItem::sharedCommonItem()->m_adsPending = true;
        CommonItem::sharedCommonItem()->m_tweetLinkText.clear();
        log().clear();

        // The server keeps counting across the cases, so each case compares against its own
        // starting count.
        const int bannerAsksBefore = promo().requestCount("getBannerURL.php");
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
        engine::Scene* scene = TitleScene::createScene();
        // The share links are asked for at every height, the banner only above 730.
        EXPECT_EQ(engine::HttpClient::shared().pendingCount(), c.promoBanner ? 2u : 1u);
        director().runWithScene(scene);
        runFrames(1);
        TitleScene* title = running<TitleScene>();
        ASSERT_NE(title, nullptr);
        const float H = c.H;
        EXPECT_EQ(title->m_visibleSize, engine::Size(480.0f, H));
        char line[64];
        // %f prints six decimals, so the first case looks for "s.height:640.000000".
        std::snprintf(line, sizeof line, "s.height:%f", static_cast<double>(H));
        EXPECT_TRUE(log().contains(line)) << line;
        EXPECT_EQ(title->m_bottomMargin, c.bottomMargin);
        EXPECT_EQ(title->m_topMargin, c.topMargin);
        EXPECT_EQ(title->m_showAdBanner, c.adBanner);
        EXPECT_EQ(title->m_showBanner, c.promoBanner);

        // The order counts as well: the banner comes before the interstitial. At height 640 the
        // interstitial stands alone.
        std::vector<AdCall> expectedAds;
        if (c.adBanner) {
            expectedAds.push_back(
                {AdCallKind::CreateBannerBottom, settings::kBannerApiKey, settings::kBannerSpotId, true});
        }
        expectedAds.push_back({AdCallKind::CreateInterstitial, settings::kInterstitialApiKey,
                               settings::kInterstitialSpotId, false});
        EXPECT_EQ(AdCallLog::shared().calls(), expectedAds);
        EXPECT_FALSE(CommonItem::sharedCommonItem()->m_adsPending);

        engine::Node* background = title->getChildByTag(TitleScene::kBackgroundTag);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->zOrder(), 1);
        // With the anchor at the bottom centre, the position is the middle of the lower edge, so
        // the picture stands directly on the bottom margin.
        EXPECT_EQ(background->anchorPoint(), engine::Vec2(0.5f, 0.0f));
        EXPECT_EQ(background->position(), engine::Vec2(240.0f, c.bottomMargin));

        const TitleButtons b = buttonsOf(*title);
        ASSERT_NE(b.start, nullptr);
        EXPECT_FLOAT_EQ(b.start->positionX(), 240.0f);
        // Takes half the height off the centre to get the lower edge: 75 + 42 = 117 with the ad
        // banner, 42 without it.
        EXPECT_FLOAT_EQ(b.start->positionY() - b.start->contentSize().height / 2.0f, c.bottomMargin + 42.0f);
        EXPECT_FLOAT_EQ(right(b.game), 460.0f);
        // At height 854 the upper edge lies at 854 - 110 - 20 = 724, at 730 it lies at 730 - 0 -
        // 20 = 710. The sound switch further down is held to the same line.
        EXPECT_FLOAT_EQ(top(b.game), H - c.topMargin - 20.0f);
        EXPECT_FLOAT_EQ(right(b.share), left(b.game) - 20.0f);
        EXPECT_FLOAT_EQ(b.share->positionY(), b.game->positionY());

        engine::Node* soundSwitch = title->getChildByTag(TitleScene::kSoundSwitchTag);
        ASSERT_EQ(soundSwitch, title->m_soundSprite);
        EXPECT_EQ(soundSwitch->zOrder(), 3);
        EXPECT_FLOAT_EQ(left(soundSwitch), 20.0f);
        EXPECT_FLOAT_EQ(top(soundSwitch), H - c.topMargin - 20.0f);

        // The request count and the banner node can be checked only after this, since the request
        // travels to the server on its own time and the node depends on the reply.
        settleHttp();
        const int bannerAsks = promo().requestCount("getBannerURL.php") - bannerAsksBefore;
        EXPECT_EQ(bannerAsks, c.promoBanner ? 1 : 0);
        EXPECT_EQ(title->getChildByTag(999) != nullptr, c.promoBanner);
        // Releases the title before the next pass restarts the host with another surface.
        director().reset();
    }
}

TEST_F(TitleSceneTest, SetUpPlaysTheTitleMusicAndStartsThePulse) {
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    // The whole list is compared, so an added, missing or reordered call fails. The volume is set
    // before the music starts.
    EXPECT_EQ(audio().describedCalls(),
              (std::vector<std::string>{"setMusicVolume 1.00", "preloadMusic sound/title.ogg",
                                        "playMusic sound/title.ogg loop=1", "setEffectsVolume 1.00",
                                        "preloadEffect sound/button.ogg"}));
    EXPECT_FALSE(title->m_isBusy);
    EXPECT_EQ(title->m_soundSprite->texture(),
              engine::TextureCache::shared().addImage("back/Title/Sound_On.png"));

    // One pulse cycle: 1.1 at 0.3 s, back to 1.0 at 0.8 s, resting until 1.5 s, then again.
    engine::ImageButton* start = buttonsOf(*title).start;
    // Actions run in the set-up start with the entry: the first step comes in the next frame.
    runFrames(18);  // 0.3 s
    EXPECT_FLOAT_EQ(start->scale(), 1.1f);
    runFrames(30);  // 0.8 s
    EXPECT_FLOAT_EQ(start->scale(), 1.0f);
    runFrames(42);  // 1.5 s: the next cycle begins
    EXPECT_FLOAT_EQ(start->scale(), 1.0f);
    // Nine more frames reach 1.65 s, halfway through the 0.3 s of growth in the second cycle, so
    // the check asks only for a scale above 1.0.
    runFrames(9);
    EXPECT_GT(start->scale(), 1.0f);
}

TEST_F(TitleSceneTest, AdsAreMadeOncePerProcess) {
    runTitle();
    // One bottom banner and one interstitial, as the default surface is tall enough for both.
    EXPECT_EQ(AdCallLog::shared().calls().size(), 2u);
    // Later titles (after a run, the ending, ...) make none.
    for (int i = 0; i < 3; ++i) {
        // m_adsPending is deliberately not set again: the first title cleared it, and these titles
        // must respect that.
        director().replaceScene(TitleScene::createScene());
        runFrames(1);
    }
    EXPECT_EQ(AdCallLog::shared().count(AdCallKind::CreateBannerBottom), 1);
    EXPECT_EQ(AdCallLog::shared().count(AdCallKind::CreateInterstitial), 1);
    EXPECT_FALSE(CommonItem::sharedCommonItem()->m_adsPending);
}

// The first title uses up m_adsPending at height 640, where it creates the interstitial alone. The
// title at 854 would have room for the banner but finds the flag cleared. The ad log is not
// emptied in between, so the counts cover both titles.
TEST_F(TitleSceneTest, SmallScreenNeverGetsABottomBanner) {
    useVisibleHeight(640);
    runTitle();
    director().reset();
    useVisibleHeight(854);
    runTitle();  // a later title on another height still makes nothing
    EXPECT_EQ(AdCallLog::shared().count(AdCallKind::CreateBannerBottom), 0);
    EXPECT_EQ(AdCallLog::shared().count(AdCallKind::CreateInterstitial), 1);
}

TEST_F(TitleSceneTest, SoundSwitchOffAndOn) {
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // The store may have been flushed before the tap, so the test counts from here: one flush for
    // each tap.
    const int flushes = store.flushCount();
    audio().clearCalls();

    tapNode(title->m_soundSprite);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 1);
    EXPECT_EQ(title->m_soundSprite->texture(),
              engine::TextureCache::shared().addImage("back/Title/Sound_Off.png"));
    // Switching off shuts the player down and plays no button sound.
    EXPECT_EQ(audio().describedCalls(), std::vector<std::string>{"shutdown"});
    EXPECT_EQ(store.getInt("SOUNDFLG", 0), 1);
    // getInt() above asks the store, this reads the file, so together they show that the value was
    // both set and written.
    EXPECT_EQ(storedSetting("SOUNDFLG"), 1);
    EXPECT_EQ(store.flushCount(), flushes + 1);
    // The switch changes the texture of the same sprite, so m_soundSprite stays valid and can be
    // tapped again.
    EXPECT_EQ(title->getChildByTag(TitleScene::kSoundSwitchTag), title->m_soundSprite);

    audio().clearCalls();
    tapNode(title->m_soundSprite);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 0);
    EXPECT_EQ(title->m_soundSprite->texture(),
              engine::TextureCache::shared().addImage("back/Title/Sound_On.png"));
    // The button sound comes last, as the player was shut down and must have its music and effect
    // loaded again first. The music volume is 0.70 here, against 1.00 when the title is set up.
    EXPECT_EQ(audio().describedCalls(),
              (std::vector<std::string>{"setMusicVolume 0.70", "preloadMusic sound/title.ogg",
                                        "playMusic sound/title.ogg loop=1", "setEffectsVolume 1.00",
                                        "preloadEffect sound/button.ogg",
                                        "playEffect sound/button.ogg loop=0 pitch=1.00 pan=0.00 gain=1.00"}));
    // Shows that the volume was already in force when the music began, not corrected afterwards.
    EXPECT_FLOAT_EQ(audio().musicVolumeAtStart(), 0.7f);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
    EXPECT_EQ(storedSetting("SOUNDFLG"), 0);
    EXPECT_EQ(store.flushCount(), flushes + 2);
}

TEST_F(TitleSceneTest, TwoTouchesOfOneBatchFlipTheSwitchTwice) {
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    const int flushes = engine::SettingsStore::shared().flushCount();
    audio().clearCalls();
    // The position goes in as a touch point without conversion, which hits the sprite as long as
    // the title's space and the world space coincide.
    const engine::Vec2 p = title->m_soundSprite->position();
    // The first touch switches the sound off and the second on again, so the end state equals the
    // start. The two flushes and the leading Shutdown call tell this apart from a batch that was
    // ignored; a switch that answered once would leave m_isSoundOff at 1.
    touchAll({p, p});
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 0);
    EXPECT_EQ(title->m_soundSprite->texture(),
              engine::TextureCache::shared().addImage("back/Title/Sound_On.png"));
    EXPECT_EQ(engine::SettingsStore::shared().flushCount(), flushes + 2);
    EXPECT_EQ(storedSetting("SOUNDFLG"), 0);
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_EQ(audio().calls().front().kind, engine::AudioCallKind::Shutdown);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
}

TEST_F(TitleSceneTest, StoredSoundOffKeepsTheTitleSilent) {
    // Anything but 0 under "SOUNDFLG" is sound off, as a damaged file may hold any number.
    for (const int stored : {1, 2, -1}) {
        SCOPED_TRACE(::testing::Message() << "SOUNDFLG " << stored);
        restartHost({});
        // The value must be in the store before the title is made, since the title is expected to
        // come up with the sound already off.
        ASSERT_TRUE(engine::SettingsStore::shared().seed({{"SOUNDFLG", stored}}));
        audio().clearCalls();
        TitleScene* title = runTitle();
        ASSERT_NE(title, nullptr);
        // The stored number is kept as it is, not reduced to 1.
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, stored);
        EXPECT_EQ(title->m_soundSprite->texture(),
                  engine::TextureCache::shared().addImage("back/Title/Sound_Off.png"));
        EXPECT_TRUE(audio().calls().empty());

        // Start plays nothing and stops nothing, but still fades to the game.
        tapNode(buttonsOf(*title).start);
        // The game scene is running by now and may make audio calls of its own, so only the music
        // stop and the button sound are ruled out, not every call.
        for (const engine::AudioCall& call : audio().calls())
            EXPECT_NE(call.kind, engine::AudioCallKind::StopMusic);
        EXPECT_EQ(buttonSounds(), 0);
        EXPECT_TRUE(director().isFading());
        EXPECT_NE(running<GameScene>(), nullptr);
        director().reset();

        // On a new title the switch turns the sound on and stores 0.
        title = runTitle();
        ASSERT_NE(title, nullptr);
        tapNode(title->m_soundSprite);
        // Any value but 0 must turn into 0. Flipping by 1 - value would pass for 1 but give -1 for
        // 2, and 2 for -1.
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 0);
        EXPECT_EQ(title->m_soundSprite->texture(),
                  engine::TextureCache::shared().addImage("back/Title/Sound_On.png"));
        EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
        EXPECT_EQ(storedSetting("SOUNDFLG"), 0);
        settleHttp();
        director().reset();
    }
}

TEST_F(TitleSceneTest, StartFadesToTheGameAndHoldsBusy) {
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    // The handle does not keep the title alive, so it turns null once the fade lets go of the
    // scene.
    const engine::WeakHandle<TitleScene> weak(title);
    const TitleButtons b = buttonsOf(*title);
    audio().clearCalls();

    tapNode(b.start);
    EXPECT_TRUE(title->m_isBusy);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_GAME);
    // At least two, not exactly two, because the game scene may add calls after these. The button
    // sound must come before the music stop.
    ASSERT_GE(audio().describedCalls().size(), 2u);
    EXPECT_EQ(audio().describedCalls()[0],
              "playEffect sound/button.ogg loop=0 pitch=1.00 pan=0.00 gain=1.00");
    EXPECT_EQ(audio().describedCalls()[1], "stopMusic");
    EXPECT_TRUE(director().isFading());
    EXPECT_NE(running<GameScene>(), nullptr);

    // Nothing more happens on the title, even when its actions are called directly.
    const int sounds = buttonSounds();
    // Direct calls go past the touch handling, so it is m_isBusy that has to stop them, not the
    // fade blocking input. The title is still alive here, as the fade holds it.
    title->tapStart(nullptr);
    title->tapOsusume(nullptr);
    title->tapTwitter(nullptr);
    EXPECT_EQ(buttonSounds(), sounds);
    EXPECT_TRUE(java().calls().empty());
    EXPECT_TRUE(title->m_isBusy);

    // 42 frames at 60 a second are 0.7 s, on top of the one frame tapNode() stepped.
    runFrames(42);  // 0.7 s: the fade is over and the title released
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_NE(running<GameScene>(), nullptr);
}

TEST_F(TitleSceneTest, GameButtonOpensTheDeveloperPage) {
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    tapNode(buttonsOf(*title).game);
    EXPECT_EQ(openedUrls(), std::vector<std::string>{CommonItem::sharedCommonItem()->m_developerUrl});
    EXPECT_EQ(buttonSounds(), 1);
    // Unlike Start, this button leaves the title on screen, so it must clear m_isBusy again or the
    // title would take no further press.
    EXPECT_FALSE(title->m_isBusy);
    EXPECT_TRUE(log().contains("Call Method Finish"));
    // Each local reference the bridge takes while calling Java must be given back by the time the
    // tap is over.
    EXPECT_EQ(java().liveLocalReferences(), 0);

    // Without a Java VM nothing is reached and nothing is logged; the button frees itself all the same.
    dropJavaVm();
    // The first tap logged "Call Method Finish", which would otherwise still be found below.
    log().clear();
    tapNode(buttonsOf(*title).game);
    EXPECT_FALSE(title->m_isBusy);
    // The audio record was not cleared, so 2 means the first press plus this one: the sound does
    // not depend on the VM.
    EXPECT_EQ(buttonSounds(), 2);
    EXPECT_FALSE(log().contains("Call Method Finish"));
    EXPECT_FALSE(log().contains("failed:Method could not be found"));
}

}  // namespace

namespace {

// Queues a press and then its release, using the same event with down cleared the second time.
// Nothing is handled until the caller steps a frame.
void pressKey(engine::Key key, bool shift = false) {
    engine::KeyEvent event;
    event.key = key;
    event.shift = shift;
    event.origin = engine::originOfKey(key);
    engine::Director::shared().queueKey(event);
    event.down = false;
    engine::Director::shared().queueKey(event);
}

}  // namespace

// Keys make the same calls as touches: the Game button by Tab and Enter opens the developer
// page with its sound; M flips the sound switch and stores it, as a touch on the speaker does.
TEST_F(TitleSceneTest, KeysPressTheGameButtonAndTheSpeakerAsTouchesDo) {
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    pressKey(engine::Key::Tab);  // shows the focus on Start
    // Shift and Tab go one step back from Start and land on Game, although the menus are added
    // with Start first.
    pressKey(engine::Key::Tab, true);
    runFrames(1);
    EXPECT_EQ(director().keyFocus(), buttonsOf(*title).game);
    // Moving the focus must not press anything; only Enter does.
    EXPECT_TRUE(openedUrls().empty());
    pressKey(engine::Key::Enter);
    runFrames(1);
    EXPECT_EQ(openedUrls(), std::vector<std::string>{CommonItem::sharedCommonItem()->m_developerUrl});
    EXPECT_EQ(buttonSounds(), 1);

    // The focus still lies on the Game button, so this also shows that M reaches the speaker
    // without being focused on it.
    pressKey(engine::Key::M);
    runFrames(1);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 1);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("SOUNDFLG", 0), 1);
    pressKey(engine::Key::M);
    runFrames(1);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 0);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("SOUNDFLG", 0), 0);
}
