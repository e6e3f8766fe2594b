// Fades a node to opacity 0 from its current opacity.
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float durationSeconds);

protected:
    explicit FadeOut(float durationSeconds) : FadeTo(durationSeconds, 0) {}
};

}  // namespace engine
