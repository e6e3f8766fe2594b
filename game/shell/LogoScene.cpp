#include "game/shell/LogoScene.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/services/SettingsStore.h"
#include "engine/skeleton/SkeletonDataStore.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/ScenePattern.h"
#include "game/shell/TitleScene.h"

namespace {

constexpr const char* kLogoData = "Rogo/Rogo/Rogo.ExportJson";
constexpr const char* kLogoName = "Rogo";
// How long the logo shows: the blend-in of its movement (120 frames at 60 per second), after
// which its movement-started event ends the logo.
constexpr float kLogoSeconds = 2.0f;

}  // namespace

engine::Scene* LogoScene::createScene() { return scene_pattern::createScene<LogoScene>(); }

LogoScene* LogoScene::create() { return scene_pattern::create<LogoScene>(); }

LogoScene::~LogoScene() = default;

bool LogoScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::Director::shared().visibleSize();

    // A missing or unreadable file is logged by the store. Without the movement there would be no
    // movement event and the screen would stay black for good: go on when the logo would have.
    engine::SkeletonDataStore& store = engine::SkeletonDataStore::shared();
    static_cast<void>(store.loadFile(kLogoData));
    const auto armature = store.armature(kLogoName);
    if (!armature || !armature->findMovement(kLogoName)) {
        ENGINE_LOGW("logo: no logo animation in %s; going on after %g s", kLogoData,
                    static_cast<double>(kLogoSeconds));
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kLogoSeconds), engine::CallFunc::create([this] {
                 onLogoMovementEvent(nullptr, engine::MovementEvent::Start, kLogoName);
             })}));
        return true;
    }
    m_logoAnimation = engine::SkeletonNode::create(kLogoName);
    m_logoAnimation->play(kLogoName);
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
