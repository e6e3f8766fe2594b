#include "game/shell/LogoScene.h"

#include "engine/scene/Director.h"
#include "engine/services/SettingsStore.h"
#include "engine/skeleton/SkeletonDataStore.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/ScenePattern.h"
#include "game/shell/TitleScene.h"

engine::Scene* LogoScene::createScene() { return scene_pattern::createScene<LogoScene>(); }

LogoScene* LogoScene::create() { return scene_pattern::create<LogoScene>(); }

LogoScene::~LogoScene() = default;

bool LogoScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::Director::shared().visibleSize();

    // A missing or broken file is logged by the store; the animation is then an empty node that
    // sends no movement event, so the logo stays.
    static_cast<void>(engine::SkeletonDataStore::shared().loadFile("Rogo/Rogo/Rogo.ExportJson"));
    m_logoAnimation = engine::SkeletonNode::create("Rogo");
    m_logoAnimation->play("Rogo");
    m_logoAnimation->setScale(1.5f);
    m_logoAnimation->setMovementEventCallback(
        [this](engine::SkeletonNode* animation, engine::MovementEvent kind, const std::string& movementName) {
            onLogoMovementEvent(animation, kind, movementName);
        });
    m_logoAnimation->setPosition(visible.width / 2, visible.height / 2);
    addChild(m_logoAnimation, 0);
    return true;
}

void LogoScene::onLogoMovementEvent(engine::SkeletonNode*, engine::MovementEvent, const std::string&) {
    const int firstFlag = engine::SettingsStore::shared().getInt("FIRSTFLG", 0);
    if (firstFlag == 0) {
        engine::Director::shared().replaceScene(OpningMovie::createScene());
    } else if (firstFlag == 1) {
        engine::Director::shared().replaceScene(TitleScene::createScene());
    }
}
