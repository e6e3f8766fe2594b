/*
 * Stores an absolute end point; PathAction and the header's overrides turn it into movement at
 * start.
 */
#include "engine/action/MoveTo.h"

namespace engine {

MoveTo::MoveTo(float durationSeconds, const Vec2& target) : PathAction(durationSeconds), m_target(target) {}

MoveTo* MoveTo::create(float durationSeconds, const Vec2& target) {
    auto* action = new MoveTo(durationSeconds, target);
    action->autorelease();
    return action;
}

}  // namespace engine
