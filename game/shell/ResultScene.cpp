/*
 * Runs the screen shown after a run, from layout to leaving. Set-up places the picture and
 * buttons, starts the music and, on tall screens, begins a two-step banner download; entering then
 * advances a stored visit counter and picks an ad or the review window. While that window is open,
 * m_isReviewOpen blocks leaving and sharing, and its three buttons are what clears the flag.
 * Network replies and the delayed share step come back through weak handles, so they do nothing
 * once this layer is gone.
 */
#include "game/shell/ResultScene.h"

#include <cstdint>

#include "engine/ads/NendInterstitialModule.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "game/play/GameScene.h"
#include "game/shell/NativeLauncher.h"
#include "game/shell/ButtonPulse.h"
#include "game/shell/PromotionClient.h"
#include "game/shell/ShareFeature.h"
#include "game/shell/SoundEffect.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"

namespace {

constexpr int kMenuZOrder = 4;
constexpr int kReviewWindowZOrder = 9;
// Above the banner's z of 100, so the review buttons are drawn over a banner that arrives while
// the window is open.
constexpr int kReviewMenuZOrder = 120;
constexpr int kReviewEvery = 5;
constexpr float kFadeSeconds = 0.7f;

void flushSettings() {
    static_cast<void>(engine::SettingsStore::shared().flush());
}

}  // namespace

engine::Scene* ResultScene::createScene() {
    return scene_pattern::createScene<ResultScene>();
}

ResultScene* ResultScene::create() {
    return scene_pattern::create<ResultScene>();
}

ResultScene::ResultScene() = default;

ResultScene::~ResultScene() = default;

bool ResultScene::init() {
    if (!engine::Layer::init())
        return false;

    engine::TouchAllAtOnceListener* listener = engine::TouchAllAtOnceListener::create();
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesEnded(touches, event);
    };
    addTouchListener(listener);

    // Stored before any layout, because the review window and the banner replies use it long after
    // set-up has returned.
    m_visibleSize = engine::Director::shared().visibleSize();
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;

    // The height picks one of three layouts. Up to 640 there are no margins and no banner; up to
    // 720 only the bottom margin of 75; above that also a top margin of 110, which is the banner's
    // band. A height of 960 gives B = 75 and T = 110, so the share button's top edge lies at 960 -
    // 110 - 20 = 830, clear of the band that starts at 850.
    m_bottomMargin = 0.0f;
    m_topMargin = 0.0f;
    m_showBanner = true;
    m_isTweeting = false;
    if (H <= 640.0f) {
        m_showBanner = false;
    } else if (H <= 720.0f) {
        m_showBanner = false;
        m_bottomMargin = 75.0f;
    } else {
        m_bottomMargin = 75.0f;
        m_topMargin = 110.0f;
    }
    const float B = m_bottomMargin;
    const float T = m_topMargin;

    // Anchored at the middle of its bottom edge, so the picture stands on the bottom margin
    // whatever its height.
    engine::Sprite* picture = engine::Sprite::create("back/Retry/Retry.png");
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    picture->setPosition(W / 2.0f, B);
    addChild(picture, 1);

    auto addButton = [this](const char* normal, const char* pressed,
                            void (ResultScene::*action)(engine::ImageButton*), int zOrder) {
        return scene_pattern::addButtonMenu(this, normal, pressed, action, zOrder).button;
    };

    engine::ImageButton* retry = addButton("back/Retry/Button_Tobu.png", "back/Retry/Button_Tobu_Push.png",
                                           &ResultScene::tapRetry, kMenuZOrder);
    // Adding half the button's height keeps its lower edge 45 points above the margin even if the
    // artwork changes size.
    retry->setPosition(W / 2.0f + W / 4.0f + 8.0f, B + 20.0f + retry->contentSize().height / 2.0f + 25.0f);
    retry->runAction(button_pulse::create());

    engine::ImageButton* giveUp =
        addButton("back/Retry/Button_Akirame.png", "back/Retry/Button_Akirame_push.png",
                  &ResultScene::tapTitle, kMenuZOrder);
    giveUp->setPosition(W / 4.0f + 80.0f, B + 70.0f);
    giveUp->runAction(button_pulse::create());

    engine::ImageButton* share =
        addButton("back/Retry/Button_Twitter.png", "back/Retry/Button_Twitter_Push.png",
                  &ResultScene::tapTwitter, kMenuZOrder);
    const engine::Size shareSize = share->contentSize();
    share->setPosition(W - 20.0f - shareSize.width / 2.0f, H - T - 20.0f - shareSize.height / 2.0f);

    if (CommonItem::sharedCommonItem()->m_isSoundOff == 0) {
        engine::AudioPlayer& audio = engine::AudioPlayer::shared();
        audio.setMusicVolume(1.0f);
        audio.preloadMusic("sound/result.ogg");
        audio.playMusic("sound/result.ogg", true);
        audio.setEffectsVolume(1.0f);
        audio.preloadEffect("sound/button.ogg");
    }

    // Requested only where the top margin is non-zero: with a band of height 0 the banner would be
    // scaled to nothing.
    if (m_showBanner)
        execGetHttpRequestGetBannerURL();
    return true;
}

void ResultScene::onEnter() {
    engine::Layer::onEnter();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (store.getInt("REVIEWNO", 0) == 1) {
        NendInterstitialModule::showNADInterstitialView();
    } else {
        // Widened, so that any stored value can be tested without overflow.
        const std::int64_t visit = static_cast<std::int64_t>(store.getInt("REVIEWCNT", 0)) + 1;
        if (visit % kReviewEvery == 0) {
            openReviewWindow();
        } else {
            NendInterstitialModule::showNADInterstitialView();
        }
    }
    // The stored counter cycles through 0 to 4. Values 0 to 3 show the ad and go up by one; 4
    // makes visit 5, which opens the window, and wraps to 0. It advances even after REVIEWNO is
    // set, and a stored value above 4 also falls back to 0.
    const std::int32_t count = store.getInt("REVIEWCNT", 0);
    store.setInt("REVIEWCNT", count <= 3 ? count + 1 : 0);
    flushSettings();
}

void ResultScene::openReviewWindow() {
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;

    m_reviewWindow = engine::Sprite::create("back/Retry/Review_Window.png");
    m_reviewWindow->setPosition(W / 2.0f, H / 2.0f);
    addChild(m_reviewWindow, kReviewWindowZOrder);

    auto addReviewButton = [this](const char* normal, const char* pressed,
                                  void (ResultScene::*action)(engine::ImageButton*)) {
        return scene_pattern::addButtonMenu(this, normal, pressed, action, kReviewMenuZOrder);
    };

    // The buttons are stacked downwards with gaps of 20 points, each placed from the one above, so
    // this order matters. With H = 960 and buttons 80 high, the centres are at 480, 380 and 280.
    auto [no, noMenu] = addReviewButton("back/Retry/Button_ReviewNo.png",
                                        "back/Retry/Button_ReviewNo_Push.png", &ResultScene::tapReviewNO);
    no->setPosition(W / 2.0f, H / 2.0f);
    m_reviewNoMenu = noMenu;

    auto [later, laterMenu] = addReviewButton(
        "back/Retry/Review_Kondo.png", "back/Retry/Review_Kondo_Push.png", &ResultScene::tapReviewAfter);
    later->setPosition(W / 2.0f, no->positionY() - no->contentSize().height / 2.0f - 20.0f -
                                     later->contentSize().height / 2.0f);
    m_reviewLaterMenu = laterMenu;

    auto [ok, okMenu] = addReviewButton("back/Retry/Button_Review.png", "back/Retry/Button_Review_Push.png",
                                        &ResultScene::tapReviewOK);
    ok->setPosition(W / 2.0f, later->positionY() - later->contentSize().height / 2.0f - 20.0f -
                                  ok->contentSize().height / 2.0f);
    m_reviewOkMenu = okMenu;

    m_isReviewOpen = true;
}

void ResultScene::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    for (engine::Touch* touch : touches) {
        if (touch == nullptr)
            continue;
        const engine::Vec2 p = engine::Director::shared().convertToGL(touch->locationInView());
        // Stops at the first touch that hits the banner, so several fingers lifted together open
        // the link once. The banner exists only after a description with a non-empty link was
        // accepted, so the link is set by then.
        if (PromotionClient::tapBanner(this, p, m_bannerLinkUrl))
            return;
    }
}

void ResultScene::leaveTo(std::int32_t sceneId, engine::Scene* (*makeScene)()) {
    if (m_isReviewOpen)
        return;
    soundPlay("sound/button.ogg");
    CommonItem* common = CommonItem::sharedCommonItem();
    // Music stops before the next scene is built, so that music started by that scene's set-up is
    // not cut off.
    if (common->m_isSoundOff == 0)
        engine::AudioPlayer::shared().stopMusic();
    // Set before the fade begins: this layer may still be alive during it, but banner replies are
    // refused once the running kind is no longer SCENE_RESULT.
    common->m_sceneId = sceneId;
    engine::Director::shared().replaceSceneWithFade(kFadeSeconds, makeScene());
}

void ResultScene::tapRetry(engine::ImageButton* /*sender*/) {
    leaveTo(SCENE_GAME, &GameScene::createScene);
}

void ResultScene::tapTitle(engine::ImageButton* /*sender*/) {
    leaveTo(SCENE_TITLE, &TitleScene::createScene);
}

void ResultScene::tapTwitter(engine::ImageButton* /*sender*/) {
    if (m_isReviewOpen)
        return;
    if (m_isTweeting)
        return;
    // Held from the tap until the dialog has been opened, so further taps during the one-second
    // delay do not queue a second dialog.
    m_isTweeting = true;
    engine::WeakHandle<ResultScene> self(this);
    const bool saved = ShareFeature::saveAndQueueDialog(this, "marovane2.png", [self] {
        if (ResultScene* scene = self.get())
            scene->m_isTweeting = false;
    });
    // After a failed save the callback never runs, so the flag must be cleared here or the share
    // button would stay dead for the rest of the visit.
    if (!saved)
        m_isTweeting = false;
}

void ResultScene::tapReviewNO(engine::ImageButton* /*sender*/) {
    soundPlay("sound/button.ogg");
    m_isReviewOpen = false;
    engine::SettingsStore::shared().setInt("REVIEWNO", 1);
    flushSettings();
    delReviewWin();
}

// Leaves REVIEWNO untouched, so the window returns on the fifth visit from now; the counter was
// already reset when this one opened.
void ResultScene::tapReviewAfter(engine::ImageButton* /*sender*/) {
    soundPlay("sound/button.ogg");
    m_isReviewOpen = false;
    delReviewWin();
}

void ResultScene::tapReviewOK(engine::ImageButton* /*sender*/) {
    soundPlay("sound/button.ogg");
    m_isReviewOpen = false;
    // The answer is stored and flushed before the address is opened, so it does not depend on the
    // player coming back to the game.
    engine::SettingsStore::shared().setInt("REVIEWNO", 1);
    flushSettings();
    delReviewWin();
    static_cast<void>(NativeLauncher::openURL(CommonItem::sharedCommonItem()->m_reviewUrl.c_str()));
}

// The menus are children of the layer, not of the window, so each has to be removed by itself. The
// four pointers keep their old values afterwards; m_isReviewOpen is what tells whether the window
// is up.
void ResultScene::delReviewWin() {
    removeChild(m_reviewWindow, true);
    removeChild(m_reviewLaterMenu, true);
    removeChild(m_reviewOkMenu, true);
    removeChild(m_reviewNoMenu, true);
}

void ResultScene::soundPlay(std::string path) {
    sound_effect::play(path);
}

void ResultScene::execGetHttpRequestGetBannerURL() {
    PromotionClient::sendGet(
        PromotionClient::bannerDescriptionUrl(),
        PromotionClient::bindToScene(this, &ResultScene::onHttpRequestCompletedGetBannerURL));
}

void ResultScene::onHttpRequestCompletedGetBannerURL(engine::HttpClient* /*client*/,
                                                     engine::HttpResponse* response) {
    // A reply "p.png|q" stores both fields and asks for the picture. With "|q" the image address
    // is empty, and the chain ends without a banner.
    if (PromotionClient::takeBannerDescription(SCENE_RESULT, response, m_bannerImageUrl, m_bannerLinkUrl)) {
        execGetHttpRequestGetBannerIMG();
    }
}

void ResultScene::execGetHttpRequestGetBannerIMG() {
    PromotionClient::sendGet(m_bannerImageUrl, PromotionClient::bindToScene(
                                                   this, &ResultScene::onHttpRequestCompletedGetBannerIMG));
}

void ResultScene::onHttpRequestCompletedGetBannerIMG(engine::HttpClient* /*client*/,
                                                     engine::HttpResponse* response) {
    // The band is the full width by the top margin. On a 640-wide screen a 640 x 220 picture is
    // halved to 320 x 110.
    PromotionClient::showBanner(SCENE_RESULT, response, this, m_visibleSize,
                                engine::Size(m_visibleSize.width, m_topMargin));
}

std::vector<std::string> ResultScene::split(const std::string& text, char delimiter) {
    // No field limit here, unlike the banner replies: "a||b|" gives "a", "" and "b".
    return PromotionClient::split(text, delimiter);
}

std::string ResultScene::urlEncode(const std::string& text) {
    return PromotionClient::urlEncode(text);
}
