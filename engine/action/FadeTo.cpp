/*
 * Blends a node's opacity linearly from the value read at start to a fixed one. The fade-in and
 * fade-out factories live here too; their classes only fix the end value.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo::FadeTo(float durationSeconds, std::uint8_t opacity) : ActionInterval(durationSeconds), m_to(opacity) {}

FadeTo* FadeTo::create(float durationSeconds, std::uint8_t opacity) {
    auto* action = new FadeTo(durationSeconds, opacity);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::create(float durationSeconds) {
    auto* action = new FadeIn(durationSeconds);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(float durationSeconds) {
    auto* action = new FadeOut(durationSeconds);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->opacity();
}

void FadeTo::update(float t) {
    Node* node = target();
    if (!node) return;
    if (t >= 1.0f) {
        node->setOpacity(m_to);
        return;
    }
    // The blend is done in float so that a downward fade can have a negative difference: 255 to 0
    // at t = 0.25 gives 191.25, set as 191.
    const float value = static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
    node->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

}  // namespace engine
