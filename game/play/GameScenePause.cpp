// The pause window: the stop button freezes every child of the scene under a window whose two
// buttons lead back into the run or to the title. The scene itself is never paused.
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioPlayer.h"
#include "game/play/GameScene.h"
#include "game/shell/TitleScene.h"

void GameScene::tapStop(engine::ImageButton* /*sender*/) {
    if (!m_isStarted || m_isCleared || m_isDead) return;
    soundPlay("sound/button.ogg");
    stopTap();
}

void GameScene::stopTap() {
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    const bool soundOn = CommonItem::sharedCommonItem()->m_isSoundOff == 0;
    soundPlay("sound/button.ogg");
    if (!m_isStopWindowOpen) {
        for (const auto& child : children()) child->pause();

        m_pauseWindow = engine::Sprite::create("button/Window.png");
        m_pauseWindow->setPosition(W / 2.0f, H / 2.0f);
        addChild(m_pauseWindow, 15);

        auto* backGame = engine::ImageButton::create("button/stop_gamehemodorubotan.png",
                                                     "button/stop_gamehemodorubotan_Push.png",
                                                     [this](engine::ImageButton* sender) { tapBackGame(sender); });
        backGame->setPosition(W / 2.0f, H / 2.0f - backGame->contentSize().height / 2.0f - 10.0f);
        m_backGameMenu = engine::Menu::create(backGame);
        m_backGameMenu->setPosition(0.0f, 0.0f);
        addChild(m_backGameMenu, 16);

        auto* backTitle = engine::ImageButton::create("button/stop_taitoruhemodorubotan.png",
                                                      "button/stop_taitoruhemodorubotan_Push.png",
                                                      [this](engine::ImageButton* sender) { tapBackStage(sender); });
        backTitle->setPosition(W / 2.0f, H / 2.0f + backTitle->contentSize().height / 2.0f + 10.0f);
        m_backTitleMenu = engine::Menu::create(backTitle);
        m_backTitleMenu->setPosition(0.0f, 0.0f);
        addChild(m_backTitleMenu, 17);

        if (soundOn) engine::AudioPlayer::shared().pauseMusic();
        m_isStopWindowOpen = true;
    } else {
        for (const auto& child : children()) child->resume();
        removeChild(m_pauseWindow, true);
        removeChild(m_backGameMenu, true);
        removeChild(m_backTitleMenu, true);
        m_pauseWindow = nullptr;
        m_backGameMenu = nullptr;
        m_backTitleMenu = nullptr;
        if (soundOn) engine::AudioPlayer::shared().resumeMusic();
        m_isStopWindowOpen = false;
    }
}

void GameScene::tapBackGame(engine::ImageButton* /*sender*/) {
    soundPlay("sound/button.ogg");
    stopTap();
}

void GameScene::tapBackStage(engine::ImageButton* /*sender*/) {
    soundPlay("sound/button.ogg");
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
    engine::Director::shared().replaceSceneWithFade(0.7f, TitleScene::createScene());
}
