// The opening story of the first launch: nine pictures fade in and out one after another over
// the opening music; at the end "FIRSTFLG" is stored as 1 and the scene fades to the title.
// No touch handling: the story cannot be skipped.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class OpningMovie : public engine::Layer {
public:
    static constexpr int kPictureCount = 9;

    static engine::Scene* createScene();
    static OpningMovie* create();

    ~OpningMovie() override;
    void onEnter() override;
    void update(float dt) override;
    bool init() override;

    // Zero starts as the zero fill gives them; spelt out so that no compiler may drop them.
    engine::Size m_visibleSize;
    engine::Sprite* m_picture = nullptr;
    bool m_isPictureReady[kPictureCount] = {};
    int m_index = 0;
    bool m_isFinished = false;
};
