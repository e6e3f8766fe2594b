/*
 * Prepares the display, hands control to the logo scene and later answers the platform's
 * background and foreground calls. The order in onStart() matters: the view and the design
 * resolution come before the logo scene is built, because its init() already reads the visible
 * size.
 */
#include "game/shell/GameApplication.h"

#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/services/AudioPlayer.h"
#include "game/shell/LogoScene.h"
#include "game/state/CommonItem.h"

void gameNativeEntryPoint() {
    // Never deleted: it lives as long as the process.
    new GameApplication();
}

GameApplication::~GameApplication() = default;

void GameApplication::surfaceAttributes() {
    engine::SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    engine::View::setSurfaceAttributes(attributes);
}

bool GameApplication::onStart() {
    engine::Director& director = engine::Director::shared();
    if (!director.hasView()) {
        engine::RefPtr<engine::View> view(engine::View::create("My Game"));
        director.setView(view.get());
    }
    director.setShowStats(false);
    setFrameInterval(1.0 / 60);
    director.setContentScaleFactor(2.0f);
    director.setDesignResolution(engine::Size(480, 960), engine::FitPolicy::FixedWidth);

    // Set before the first scene is created, so the flag is in place for whatever runs from then
    // on.
    CommonItem::sharedCommonItem()->m_adsPending = true;

    director.runWithScene(LogoScene::createScene());
    return true;
}

void GameApplication::onBackground() {
    engine::Director::shared().stopLoop();
    // With sound off the music is left alone; onForeground() tests the same flag before it
    // resumes.
    if (CommonItem::sharedCommonItem()->m_isSoundOff == 0) {
        engine::AudioPlayer::shared().pauseMusic();
    }
}

void GameApplication::onForeground() {
    engine::Director::shared().startLoop();
    if (CommonItem::sharedCommonItem()->m_isSoundOff == 0) {
        engine::AudioPlayer::shared().resumeMusic();
    }
}
