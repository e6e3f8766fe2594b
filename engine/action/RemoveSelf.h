// Removes its target from its parent with cleanup. The target stays alive to the end of the step.
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

protected:
    RemoveSelf() = default;
    void execute() override;
};

}  // namespace engine
