#include "engine/action/PathAction.h"

#include "engine/scene/Node.h"

namespace engine {

PathAction::PathAction(float durationSeconds) : ActionInterval(durationSeconds) {}

void PathAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->position();
    m_end = endPoint(m_start);
    m_shift = Vec2();
    m_lastSet = m_start;
}

void PathAction::update(float t) {
    Node* node = target();
    if (!node) return;
    // Whatever moved the node since this action last placed it (another movement, or code)
    // carries this action's path along with it.
    m_shift += node->position() - m_lastSet;
    const Vec2 placed = (t >= 1.0f) ? m_end + m_shift : m_start + m_shift + pathAt(t);
    node->setPosition(placed);
    m_lastSet = placed;
}

}  // namespace engine
