// Fades a node to opacity 255 from its current opacity.
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float durationSeconds);

protected:
    explicit FadeIn(float durationSeconds) : FadeTo(durationSeconds, 255) {}
};

}  // namespace engine
