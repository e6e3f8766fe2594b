/*
 * Walks a list of actions by index, passing unused time along until an element needs another frame
 * or the list ends. A target that turns null inside the loop means stop() ran, and the step then
 * returns without marking the sequence done.
 */
#include "engine/action/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

Sequence::Sequence(float durationSeconds, std::vector<RefPtr<Action>> actions)
    : Action(durationSeconds), m_actions(std::move(actions)) {}

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    float total = 0.0f;
    std::vector<RefPtr<Action>> elements;
    for (Action* a : actions) {
        if (!a) {
            ENGINE_LOGW("action: null element in a sequence ignored");
            continue;
        }
        ENGINE_ASSERT(a->duration() >= 0.0f, "a repeat-forever cannot be an element of a sequence");
        // step() never compares time with this sum; it goes by each element's done flag.
        total += a->duration();
        elements.emplace_back(a);
    }
    auto* sequence = new Sequence(total, std::move(elements));
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

double Sequence::step(double dt) {
    if (isDone()) return dt;
    double remaining = dt;
    // Keep this sequence alive even if an element's call-back discards it (stopAllActions).
    RefPtr<Action> self(this);
    // An empty sequence skips the loop, so it finishes in its first step and returns all of dt.
    while (m_current < m_actions.size()) {
        Node* node = target();
        if (!node) return 0.0;  // stopped by an element
        RefPtr<Action> element = m_actions[m_current];
        if (!m_currentStarted) {
            element->startWithTarget(node);
            m_currentStarted = true;
        }
        remaining = element->step(remaining);
        if (!target()) return 0.0;
        if (!element->isDone()) return 0.0;
        ++m_current;
        m_currentStarted = false;
    }
    setDone();
    return remaining;
}

void Sequence::stop() {
    // Only the element in progress is stopped: earlier ones are done, and later ones have not been
    // started in this run.
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    Action::stop();
}

}  // namespace engine
