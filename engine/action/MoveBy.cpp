/*
 * Stores a displacement that is added to the node's position only at start, so the action can be
 * created before that position is known.
 */
#include "engine/action/MoveBy.h"

namespace engine {

MoveBy::MoveBy(float durationSeconds, const Vec2& displacement)
    : PathAction(durationSeconds), m_displacement(displacement) {}

MoveBy* MoveBy::create(float durationSeconds, const Vec2& displacement) {
    auto* action = new MoveBy(durationSeconds, displacement);
    action->autorelease();
    return action;
}

}  // namespace engine
