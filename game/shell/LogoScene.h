// The first scene of every launch: the logo animation in the middle of the screen; its first
// movement event replaces the scene, without a transition, by the opening story or the title.
// Without its animation data the same change comes when that event would have (after 2 s).
#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/skeleton/MovementEvent.h"

namespace engine {
class Scene;
class SkeletonNode;
}  // namespace engine

class LogoScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static LogoScene* create();

    ~LogoScene() override;
    bool init() override;

    void onLogoMovementEvent(engine::SkeletonNode* animation, engine::MovementEvent kind,
                             const std::string& movementName);

    engine::SkeletonNode* m_logoAnimation = nullptr;
};
