#include "game/shell/TitleScene.h"

#include "engine/scene/Scene.h"

engine::Scene* TitleScene::createScene() { return engine::Scene::create(); }
