/*
 * Builds the title layer in init() and afterwards reacts to touches, button taps and HTTP replies.
 * The margins are chosen first, because the layout, the ad view and the banner request depend on
 * them. The button handlers share m_isBusy, so a tap is ignored while another is in progress; the
 * sound switch works outside that flag. The banner takes two chained requests, description and
 * then image, whereas the share links need one. The sound state lives in CommonItem and is
 * mirrored in SettingsStore under SOUNDFLG, from which the next init() reads it back.
 */
#include "game/shell/TitleScene.h"

#include <string>

#include "BuildSettings.h"
#include "engine/ads/NendInterstitialModule.h"
#include "engine/ads/NendModule.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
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
#include "game/shell/ScenePattern.h"
#include "game/shell/ShareFeature.h"
#include "game/shell/SoundEffect.h"
#include "game/state/CommonItem.h"

namespace {

// Above the background, which is added at 1; the buttons and the sound sprite share this order.
constexpr int kMenuZOrder = 3;
constexpr float kFadeSeconds = 0.7f;

}  // namespace

engine::Scene* TitleScene::createScene() {
    return scene_pattern::createScene<TitleScene>();
}

TitleScene* TitleScene::create() {
    return scene_pattern::create<TitleScene>();
}

TitleScene::TitleScene() = default;

TitleScene::~TitleScene() = default;

bool TitleScene::init() {
    if (!engine::Layer::init())
        return false;

    // The lambda captures this, so the listener must not fire once the layer is gone.
    engine::TouchAllAtOnceListener* listener = engine::TouchAllAtOnceListener::create();
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesEnded(touches, event);
    };
    addTouchListener(listener);

    m_visibleSize = engine::Director::shared().visibleSize();
    ENGINE_LOGD("s.height:%f", static_cast<double>(m_visibleSize.height));
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;

    // Both limits belong to the lower tier: a height of exactly 640 gets no margins, and 730 still
    // gets only the bottom one. At 700 the ad view is shown over a 75 margin, but there is no
    // strip for the promotion banner.
    if (H <= 640.0f) {
        m_bottomMargin = 0.0f;
        m_topMargin = 0.0f;
        m_showAdBanner = false;
        m_showBanner = false;
    } else if (H <= 730.0f) {
        m_bottomMargin = 75.0f;
        m_topMargin = 0.0f;
        m_showAdBanner = true;
        m_showBanner = false;
    } else {
        m_bottomMargin = 75.0f;
        m_topMargin = 110.0f;
        m_showAdBanner = true;
        m_showBanner = true;
    }

    engine::Sprite* background = engine::Sprite::create("back/Title/Title_Back.png");
    // Anchored at its bottom centre, so the picture's lower edge rests on the bottom margin
    // whatever its height.
    background->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    background->setPosition(W / 2.0f, m_bottomMargin);
    addChild(background, 1, kBackgroundTag);

    // Returns the button itself, since the callers still have to place it from its own size.
    auto addButton = [this](const char* normal, const char* pressed,
                            void (TitleScene::*action)(engine::ImageButton*)) {
        return scene_pattern::addButtonMenu(this, normal, pressed, action, kMenuZOrder).button;
    };

    engine::ImageButton* start =
        addButton("back/Title/Start.png", "back/Title/Start_Push.png", &TitleScene::tapStart);
    // Half the height is added because the position is the button's centre. With a margin of 75
    // and a button 100 high the centre is at 75 + 20 + 50 + 22 = 167, which leaves the lower edge
    // 42 above the margin.
    start->setPosition(W / 2.0f, m_bottomMargin + 20.0f + start->contentSize().height / 2.0f + 22.0f);
    start->runAction(button_pulse::create());

    engine::ImageButton* game =
        addButton("back/Title/Game.png", "back/Title/Game_Push.png", &TitleScene::tapOsusume);
    const engine::Size gameSize = game->contentSize();
    game->setPosition(W - 20.0f - gameSize.width / 2.0f, H - m_topMargin - 20.0f - gameSize.height / 2.0f);

    engine::ImageButton* share =
        addButton("back/Title/Twitter.png", "back/Title/Twitter_Push.png", &TitleScene::tapTwitter);
    // Placed from the Game button, so that one must be positioned first. If Game is 100 wide at x
    // 570 and this one is 80 wide, x is 570 - 50 - 20 - 40 = 460, a gap of 20 between them.
    share->setPosition(game->positionX() - gameSize.width / 2.0f - 20.0f - share->contentSize().width / 2.0f,
                       game->positionY());

    CommonItem* common = CommonItem::sharedCommonItem();
    // Has to come before the sprite and the music below, which both choose by this flag. With no
    // stored value the default 0 means sound on.
    common->m_isSoundOff = engine::SettingsStore::shared().getInt("SOUNDFLG", 0);

    m_soundSprite = engine::Sprite::create(common->m_isSoundOff == 0 ? "back/Title/Sound_On.png"
                                                                     : "back/Title/Sound_Off.png");
    // onTouchesEnded finds the switch by this tag, and swaps its picture through m_soundSprite.
    m_soundSprite->setTag(kSoundSwitchTag);
    const engine::Size soundSize = m_soundSprite->contentSize();
    m_soundSprite->setPosition(20.0f + soundSize.width / 2.0f,
                               H - m_topMargin - 20.0f - soundSize.height / 2.0f);
    addChild(m_soundSprite, kMenuZOrder);

    // Clearing the flag keeps later titles from creating the ad views again. The interstitial is
    // created on every screen height, the bottom view only where a margin is reserved for it.
    if (common->m_adsPending) {
        common->m_adsPending = false;
        // The ad module takes writable buffers: hand it copies, never the settings themselves.
        if (m_showAdBanner) {
            std::string apiKey = settings::kBannerApiKey;
            std::string spotId = settings::kBannerSpotId;
            NendModule::createNADViewBottom(apiKey.data(), spotId.data(), true);
        }
        std::string apiKey = settings::kInterstitialApiKey;
        std::string spotId = settings::kInterstitialSpotId;
        NendInterstitialModule::createNADInterstitial(apiKey.data(), spotId.data());
    }

    if (common->m_isSoundOff == 0) {
        engine::AudioPlayer& audio = engine::AudioPlayer::shared();
        audio.setMusicVolume(1.0f);
        audio.preloadMusic("sound/title.ogg");
        audio.playMusic("sound/title.ogg", true);
        audio.setEffectsVolume(1.0f);
        audio.preloadEffect("sound/button.ogg");
    }

    m_isBusy = false;

    // Only the tallest tier has a top margin for the banner to fill.
    if (m_showBanner)
        execGetHttpRequestGetBannerURL();
    execGetHttpRequestGetTweetURL();
    return true;
}

void TitleScene::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    for (engine::Touch* touch : touches) {
        if (touch == nullptr)
            continue;
        // The layout and the bounding boxes count y from the bottom, so the touch is converted
        // before any hit test.
        const engine::Vec2 p = engine::Director::shared().convertToGL(touch->locationInView());

        // A hit on the banner ends the whole event: the remaining touches are not looked at, and
        // the sound switch stays as it is.
        if (PromotionClient::tapBanner(this, p, m_bannerLinkUrl))
            return;

        engine::Node* soundSwitch = getChildByTag(kSoundSwitchTag);
        // A miss moves on to the next touch, so another finger lifted in the same event can still
        // hit the switch.
        if (soundSwitch == nullptr || !soundSwitch->boundingBox().containsPoint(p))
            continue;
        CommonItem* common = CommonItem::sharedCommonItem();
        engine::AudioPlayer& audio = engine::AudioPlayer::shared();
        if (common->m_isSoundOff == 0) {
            m_soundSprite->setTexture("back/Title/Sound_Off.png");
            common->m_isSoundOff = 1;
            audio.shutdown();
        } else {
            // Repeats the loading from init(), which skips it when the title opens with sound off.
            // The flag is cleared before the button effect plays.
            m_soundSprite->setTexture("back/Title/Sound_On.png");
            common->m_isSoundOff = 0;
            audio.setMusicVolume(0.7f);
            audio.preloadMusic("sound/title.ogg");
            audio.playMusic("sound/title.ogg", true);
            audio.setEffectsVolume(1.0f);
            audio.preloadEffect("sound/button.ogg");
            static_cast<void>(audio.playEffect("sound/button.ogg", false, 1.0f, 0.0f, 1.0f));
        }
        // Runs after the flip, so the new state is what gets stored; flushing here does not wait
        // for the scene to be left.
        engine::SettingsStore& store = engine::SettingsStore::shared();
        store.setInt("SOUNDFLG", common->m_isSoundOff);
        static_cast<void>(store.flush());
    }
}

void TitleScene::tapStart(engine::ImageButton* /*sender*/) {
    if (m_isBusy)
        return;
    // Stays set: the title is being left.
    m_isBusy = true;
    soundPlay("sound/button.ogg");
    CommonItem* common = CommonItem::sharedCommonItem();
    // With sound off there is no title music to stop, so the player is left alone.
    if (common->m_isSoundOff == 0)
        engine::AudioPlayer::shared().stopMusic();
    // Set before the game scene is created, so code that runs during its creation already reads
    // SCENE_GAME.
    common->m_sceneId = SCENE_GAME;
    engine::Director::shared().replaceSceneWithFade(kFadeSeconds, GameScene::createScene());
}

void TitleScene::tapOsusume(engine::ImageButton* /*sender*/) {
    if (m_isBusy)
        return;
    // Held only for the length of this call, as the title stays on screen and its buttons must
    // work again afterwards.
    m_isBusy = true;
    soundPlay("sound/button.ogg");
    static_cast<void>(NativeLauncher::openURL(CommonItem::sharedCommonItem()->m_developerUrl.c_str()));
    m_isBusy = false;
}

void TitleScene::tapTwitter(engine::ImageButton* /*sender*/) {
    if (m_isBusy)
        return;
    m_isBusy = true;
    // The dialog may finish after the title has gone. The weak handle then yields null and the
    // callback does nothing.
    engine::WeakHandle<TitleScene> self(this);
    const bool saved = ShareFeature::saveAndQueueDialog(this, "marovane.png", [self] {
        if (TitleScene* scene = self.get())
            scene->m_isBusy = false;
    });
    // On failure the flag is released here; on success it stays set until the dialog's callback
    // clears it.
    if (!saved)
        m_isBusy = false;
}

void TitleScene::soundPlay(std::string path) {
    sound_effect::play(path);
}

void TitleScene::execGetHttpRequestGetBannerURL() {
    PromotionClient::sendGet(
        PromotionClient::bannerDescriptionUrl(),
        PromotionClient::bindToScene(this, &TitleScene::onHttpRequestCompletedGetBannerURL));
}

void TitleScene::onHttpRequestCompletedGetBannerURL(engine::HttpClient* /*client*/,
                                                    engine::HttpResponse* response) {
    // Fills both URL members. The image is requested only on success, and the link is what
    // onTouchesEnded passes to tapBanner.
    if (PromotionClient::takeBannerDescription(SCENE_TITLE, response, m_bannerImageUrl, m_bannerLinkUrl)) {
        execGetHttpRequestGetBannerIMG();
    }
}

void TitleScene::execGetHttpRequestGetBannerIMG() {
    PromotionClient::sendGet(m_bannerImageUrl, PromotionClient::bindToScene(
                                                   this, &TitleScene::onHttpRequestCompletedGetBannerIMG));
}

void TitleScene::onHttpRequestCompletedGetBannerIMG(engine::HttpClient* /*client*/,
                                                    engine::HttpResponse* response) {
    // The banner area is as wide as the screen and as high as the top margin, 110 whenever init()
    // has asked for a banner.
    PromotionClient::showBanner(SCENE_TITLE, response, this, m_visibleSize,
                                engine::Size(m_visibleSize.width, m_topMargin));
}

void TitleScene::execGetHttpRequestGetTweetURL() {
    // The text is shared by all titles, so once it is filled a later title sends no request.
    if (!CommonItem::sharedCommonItem()->m_tweetLinkText.empty())
        return;
    // The reply touches no scene: it is acted on whenever a title runs, also a later one.
    auto onHttpRequestCompletedGetTweetURL = [](engine::HttpClient* client, engine::HttpResponse* response) {
        PromotionClient::onTweetLinksReply(client, response);
    };
    PromotionClient::sendGet(PromotionClient::tweetLinksUrl(), onHttpRequestCompletedGetTweetURL);
}

std::vector<std::string> TitleScene::split(const std::string& text, char delimiter) {
    return PromotionClient::split(text, delimiter);
}

std::string TitleScene::urlEncode(const std::string& text) {
    return PromotionClient::urlEncode(text);
}
