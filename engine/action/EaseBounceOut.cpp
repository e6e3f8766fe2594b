/*
 * Wraps an interval action and feeds it bent progress: this object keeps the time, while the inner
 * action gets start, update and stop but no step of its own.
 */
#include "engine/action/EaseBounceOut.h"

#include "engine/base/Log.h"

namespace engine {

EaseBounceOut::EaseBounceOut(ActionInterval* action) : ActionInterval(action->duration()), m_inner(action) {}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    if (!action) {
        ENGINE_LOGW("action: bounce-out easing of a null action ignored");
        return nullptr;
    }
    auto* ease = new EaseBounceOut(action);
    ease->autorelease();
    return ease;
}

// For t = 0.5 the second arc applies: 0.5 - 0.5455 = -0.0455, whose square times 7.5625 is 0.0156,
// and adding 0.75 gives 0.7656.
float EaseBounceOut::curve(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    const float v = 7.5625f * t * t + 0.984375f;
    // Rounding could lift the last arc just above 1.
    return v > 1.0f ? 1.0f : v;
}

void EaseBounceOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseBounceOut::update(float t) { m_inner->update(curve(t)); }

void EaseBounceOut::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
