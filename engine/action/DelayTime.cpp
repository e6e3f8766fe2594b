/*
 * Creates autoreleased delays; the waiting itself is the inherited step counting time.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float durationSeconds) {
    auto* action = new DelayTime(durationSeconds);
    action->autorelease();
    return action;
}

}  // namespace engine
