/*
 * Adds parabolic hops to a straight path; PathAction places the node.
 */
#include "engine/action/JumpTo.h"

#include <cmath>

namespace engine {

JumpTo::JumpTo(float durationSeconds, const Vec2& target, float heightPoints, int jumps)
    : PathAction(durationSeconds), m_target(target), m_height(heightPoints), m_jumps(jumps < 1 ? 1 : jumps) {}

JumpTo* JumpTo::create(float durationSeconds, const Vec2& target, float heightPoints, int jumps) {
    auto* action = new JumpTo(durationSeconds, target, heightPoints, jumps);
    action->autorelease();
    return action;
}

// With 2 jumps and t = 0.25, f is 0.5: the node is at the top of its first hop, one full height
// above the line.
Vec2 JumpTo::pathAt(float t) const {
    const float f = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    const Vec2 line = (m_target - startPoint()) * t;
    return {line.x, line.y + 4.0f * m_height * f * (1.0f - f)};
}

}  // namespace engine
