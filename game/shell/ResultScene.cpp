#include "game/shell/ResultScene.h"

#include "engine/scene/Scene.h"

engine::Scene* ResultScene::createScene() { return engine::Scene::create(); }
