// An action spread over a duration, expressed as progress t from 0 to 1. Subclasses implement
// update(t); a zero duration reaches t = 1 in its first step.
#pragma once

#include "engine/action/Action.h"

namespace engine {

class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // Applies progress t (0 to 1, possibly eased) to the target.
    virtual void update(float t) = 0;
    double elapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float durationSeconds);

private:
    double m_elapsed = 0.0;
};

}  // namespace engine
