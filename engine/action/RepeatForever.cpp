/*
 * Runs one inner action again and again: whenever it is done, it is started anew and given what is
 * left of the frame. A target that turns null during a step means that stop() was called.
 */
#include "engine/action/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {

RepeatForever::RepeatForever(Action* action) : Action(-1.0f), m_inner(action) {}

RepeatForever* RepeatForever::create(Action* action) {
    if (!action) {
        ENGINE_LOGW("action: repeat-forever of a null action ignored");
        return nullptr;
    }
    ENGINE_ASSERT(action->duration() >= 0.0f, "a repeat-forever cannot repeat an endless action");
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    // Held because an inner call-back may discard this action while the loop still runs.
    RefPtr<Action> self(this);
    double remaining = dt;
    // A cycle of zero length restarts once per step, never in a loop.
    const bool zeroLength = m_inner->duration() <= 0.0f;
    for (;;) {
        if (!target()) return 0.0;
        remaining = m_inner->step(remaining);
        if (!target() || !m_inner->isDone()) return 0.0;
        m_inner->startWithTarget(target());
        // A 0.01 s cycle stepped by 0.025 s completes twice and puts 0.005 s into the third.
        if (zeroLength || remaining <= 0.0) return 0.0;
    }
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

}  // namespace engine
