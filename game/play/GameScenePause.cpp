// The pause window: the stop button freezes every child of the scene under a window whose two
// buttons lead back into the run or to the title. The scene itself is never paused.
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/KeyInput.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioPlayer.h"
#include "game/play/GameScene.h"
#include "game/shell/ScenePattern.h"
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

        const scene_pattern::ButtonMenu backGame =
            scene_pattern::addButtonMenu(this, "button/stop_gamehemodorubotan.png",
                                         "button/stop_gamehemodorubotan_Push.png", &GameScene::tapBackGame, 16);
        backGame.button->setPosition(W / 2.0f, H / 2.0f - backGame.button->contentSize().height / 2.0f - 10.0f);
        m_backGameMenu = backGame.menu;
        // Escape, P and Start close the window as they opened it.
        backGame.button->setKeyRoles(engine::KeyRole::kBack | engine::KeyRole::kPause);

        const scene_pattern::ButtonMenu backTitle =
            scene_pattern::addButtonMenu(this, "button/stop_taitoruhemodorubotan.png",
                                         "button/stop_taitoruhemodorubotan_Push.png", &GameScene::tapBackStage, 17);
        backTitle.button->setPosition(W / 2.0f, H / 2.0f + backTitle.button->contentSize().height / 2.0f + 10.0f);
        m_backTitleMenu = backTitle.menu;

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
    // The run ends with this press. The scene runs on under the fade, so a step it queued (the
    // clear, the ending, the game over, the result) would fire over the title and stop its music.
    cancelPendingSteps();
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
    engine::Director::shared().replaceSceneWithFade(0.7f, TitleScene::createScene());
}
