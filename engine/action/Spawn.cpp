/*
 * Starts its actions together and gives each the same dt until that one is done. The spawn ends in
 * the step in which the last of them finishes and returns the time beyond its own length. A target
 * that turns null in mid-step means it was stopped.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Spawn::Spawn(float durationSeconds, std::vector<RefPtr<Action>> actions)
    : Action(durationSeconds), m_actions(std::move(actions)) {}

Spawn* Spawn::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    std::vector<RefPtr<Action>> elements;
    // Stays 0 for an empty list, so such a spawn ends in its first step.
    float longest = 0.0f;
    for (Action* a : actions) {
        if (!a) {
            ENGINE_LOGW("action: null element in a spawn ignored");
            continue;
        }
        ENGINE_ASSERT(a->duration() >= 0.0f, "a repeat-forever cannot be an element of a spawn");
        longest = std::max(longest, a->duration());
        elements.emplace_back(a);
    }
    auto* spawn = new Spawn(longest, std::move(elements));
    spawn->autorelease();
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
    for (auto& a : m_actions) a->startWithTarget(target);
}

double Spawn::step(double dt) {
    if (isDone()) return dt;
    // Keeps the spawn and its element list alive if an element's call-back discards it.
    RefPtr<Action> self(this);
    m_elapsed += dt;
    bool allDone = true;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (!target()) return 0.0;
        RefPtr<Action> element = m_actions[i];
        if (!element->isDone()) element->step(dt);
        if (!element->isDone()) allDone = false;
    }
    if (!target() || !allDone) return 0.0;
    setDone();
    // The elements' own left-over times are dropped: 0.3 s and 0.5 s elements stepped once by 0.6
    // s return 0.1.
    return std::max(0.0, m_elapsed - static_cast<double>(duration()));
}

void Spawn::stop() {
    for (auto& a : m_actions)
        if (!a->isDone()) a->stop();
    Action::stop();
}

}  // namespace engine
