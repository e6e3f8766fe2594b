/*
 * Runs execute() once per start and hands the whole dt back unused.
 */
#include "engine/action/ActionInstant.h"

namespace engine {

ActionInstant::ActionInstant() : Action(0.0f) {}

double ActionInstant::step(double dt) {
    if (isDone()) return dt;
    setDone();
    execute();
    return dt;
}

}  // namespace engine
