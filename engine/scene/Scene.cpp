/*
 * Creates the root node, which takes its size from the director once, in init(); a scene that
 * fails init() is deleted, never pooled.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.0f, 0.0f));
    setContentSize(Director::shared().visibleSize());
    return true;
}

}  // namespace engine
