/*
 * Turns summed frame time into progress for update(), ending on exactly 1.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float durationSeconds) : Action(std::max(0.0f, durationSeconds)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
}

double ActionInterval::step(double dt) {
    if (isDone()) return dt;
    m_elapsed += dt;
    const double length = duration();
    if (length <= 0.0 || m_elapsed >= length - kTimeEpsilon) {
        update(1.0f);
        setDone();
        // Ending within the epsilon can make this difference slightly negative, hence the max. A
        // 0.05 s action stepped by 0.1 s returns 0.05.
        return std::max(0.0, m_elapsed - length);
    }
    update(static_cast<float>(m_elapsed / length));
    return 0.0;
}

}  // namespace engine
