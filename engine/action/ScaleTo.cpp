/*
 * Blends a node's uniform scale from the value read at start to a given one, which is set directly
 * at full progress.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo::ScaleTo(float durationSeconds, float scale) : ActionInterval(durationSeconds), m_to(scale) {}

ScaleTo* ScaleTo::create(float durationSeconds, float scale) {
    auto* action = new ScaleTo(durationSeconds, scale);
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->scale();
}

// From 1 to 2 at t = 0.25 the scale is 1.25.
void ScaleTo::update(float t) {
    if (Node* node = target()) node->setScale(t >= 1.0f ? m_to : m_from + (m_to - m_from) * t);
}

}  // namespace engine
