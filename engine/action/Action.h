// The base of every timed action. Actions are stepped by the director with the frame's dt;
// they never read a clock. Timing rules (one frame is 1/60 s):
// - An action finishes in the first step at which its summed time reaches its duration (less
//   10 microseconds for rounding); that step applies the end state exactly. A delay of T fires
//   in the ceil(T * 60)-th step: 1.0 s in the 60th, 0.125 s in the 8th.
// - Composites carry the time left over at an element's end into the next element (sequence)
//   or the next cycle (repeat forever) within the same step.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr double kTimeEpsilon = 1e-5;

    // Seconds; negative for an action that never ends (repeat forever).
    float duration() const { return m_duration; }
    Node* target() const { return m_target; }
    bool isDone() const { return m_done; }

    // Takes the start state from the target (position, opacity, scale as it is now).
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the time left over once the action is done (0 otherwise).
    virtual double step(double dt) = 0;
    // Called when the action is discarded before finishing; it stops referring to its target.
    virtual void stop();

    // Director bookkeeping: the first frame in which the action may step.
    unsigned long long firstStepFrame() const { return m_firstStepFrame; }
    void setFirstStepFrame(unsigned long long frame) { m_firstStepFrame = frame; }

protected:
    explicit Action(float durationSeconds);
    void setDone() { m_done = true; }
    void resetDone() { m_done = false; }

private:
    Node* m_target = nullptr;
    float m_duration;
    bool m_done = false;
    unsigned long long m_firstStepFrame = 0;
};

}  // namespace engine
