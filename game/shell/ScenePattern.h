// How every scene class of the game is made: X::create allocates without throwing, fills the
// object with zero bytes, constructs it, runs its set-up and hands it to the engine's deferred
// release; X::createScene wraps it in a plain engine scene.
#pragma once

#include <cstring>
#include <new>

#include "engine/scene/Scene.h"

namespace scene_pattern {

// A set-up T (derived from engine::Layer) owned by the deferred-release pool, or nullptr when
// memory is exhausted or its set-up fails (the object is then destroyed).
template <class T>
T* create() {
    void* storage = ::operator new(sizeof(T), std::nothrow);
    if (storage == nullptr) return nullptr;
    std::memset(storage, 0, sizeof(T));
    T* layer = new (storage) T();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A plain engine scene holding one new T at z 0 without a tag. When T cannot be made the scene
// stays empty (the engine logs the null child and ignores it).
template <class T>
engine::Scene* createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(T::create(), 0);
    return scene;
}

}  // namespace scene_pattern
