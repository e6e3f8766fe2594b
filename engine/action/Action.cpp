/*
 * Binds an action to a node, clearing the done flag, and unbinds it.
 */
#include "engine/action/Action.h"

namespace engine {

Action::Action(float durationSeconds) : m_duration(durationSeconds) {}

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_done = false;
}

void Action::stop() { m_target = nullptr; }

}  // namespace engine
