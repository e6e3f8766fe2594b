// Waits for a duration and changes nothing; used in sequences.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float durationSeconds);
    void update(float) override {}

protected:
    explicit DelayTime(float durationSeconds) : ActionInterval(durationSeconds) {}
};

}  // namespace engine
