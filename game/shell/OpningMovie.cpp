#include "game/shell/OpningMovie.h"

#include "engine/scene/Scene.h"

engine::Scene* OpningMovie::createScene() { return engine::Scene::create(); }
