/*
 * Makes a new scene from its name and hands it to the shared Director in place of the current one.
 * Names match exactly, case included, and an empty or unknown name leaves the current scene alone.
 */
#include "app/ChosenScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/play/GameScene.h"
#include "game/shell/EndMovie.h"
#include "game/shell/LogoScene.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"

namespace {

engine::Scene* sceneNamed(const std::string& name) {
    if (name == "logo") return LogoScene::createScene();
    if (name == "opening") return OpningMovie::createScene();
    if (name == "title") return TitleScene::createScene();
    if (name == "game") {
        // The scene id is stored before the scene is created, so creation code that reads it finds
        // the new value. Logo, opening and title leave the stored id as it was.
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
        return GameScene::createScene();
    }
    if (name == "result") {
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_RESULT;
        return ResultScene::createScene();
    }
    if (name == "ending") {
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_ENDING;
        return EndMovie::createScene();
    }
    return nullptr;
}

}  // namespace

void startChosenScene(const std::string& name) {
    if (name.empty()) return;
    engine::Scene* scene = sceneNamed(name);
    if (!scene) {
        ENGINE_LOGE("unknown scene %s", name.c_str());
        return;
    }
    // Supersedes the logo before it ever runs.
    engine::Director::shared().replaceScene(scene);
}
