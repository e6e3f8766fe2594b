// The ending after a cleared run: the hero's farewell text scrolls up for 60 seconds between two
// frames, the closing caption fades in, and five seconds later the scene fades to the title.
// No touch handling, nothing stored.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

class EndMovie : public engine::Layer {
public:
    // The ending text: 14 lines, two empty lines inside each pair, four between pairs.
    static const char* const kEndingText;

    static engine::Scene* createScene();
    static EndMovie* create();

    ~EndMovie() override;
    void onEnter() override;
    void update(float dt) override;
    bool init() override;

    // Zero starts as the zero fill gives them; spelt out so that no compiler may drop them.
    bool m_isScrollDone = false;
    bool m_isEndDone = false;
    engine::Label* m_endingLabel = nullptr;
    engine::Size m_visibleSize;
};
