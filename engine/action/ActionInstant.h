// An action of no duration: it does its work in the step in which it is reached.
#pragma once

#include "engine/action/Action.h"

namespace engine {

class ActionInstant : public Action {
public:
    double step(double dt) override;

protected:
    ActionInstant();
    // The instant's work; the target stays alive for the whole call.
    virtual void execute() = 0;
};

}  // namespace engine
