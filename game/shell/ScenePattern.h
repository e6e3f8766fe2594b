// How every scene class of the game is made: X::create allocates without throwing, fills the
// object with zero bytes, constructs it, runs its set-up and hands it to the engine's deferred
// release; X::createScene wraps it in a plain engine scene. Also how the scenes put up their
// buttons: each in a menu of its own.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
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

struct ButtonMenu {
    engine::ImageButton* button;
    engine::Menu* menu;
};

// A button in a menu of its own, the menu at the parent's origin (so the button's position is
// in the parent's space) and added to the parent at zOrder.
inline ButtonMenu addButtonMenu(engine::Node* parent, const std::string& normal, const std::string& pressed,
                                engine::ImageButton::Callback onTap, int zOrder) {
    engine::ImageButton* button = engine::ImageButton::create(normal, pressed, std::move(onTap));
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(0.0f, 0.0f);
    parent->addChild(menu, zOrder);
    return ButtonMenu{button, menu};
}

// The same with a member function of the layer as the tap handler.
template <class T>
ButtonMenu addButtonMenu(T* layer, const std::string& normal, const std::string& pressed,
                         void (T::*onTap)(engine::ImageButton*), int zOrder) {
    return addButtonMenu(
        layer, normal, pressed, [layer, onTap](engine::ImageButton* sender) { (layer->*onTap)(sender); }, zOrder);
}

}  // namespace scene_pattern
