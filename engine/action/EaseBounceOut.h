// Maps an interval action's progress through the bounce-out curve: 7.5625 t^2 and its three
// shifted arcs, 0 at t = 0 and 1 at t = 1, never outside [0, 1].
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class EaseBounceOut : public ActionInterval {
public:
    // Null gives nullptr and a log line.
    static EaseBounceOut* create(ActionInterval* action);
    static float curve(float t);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit EaseBounceOut(ActionInterval* action);

private:
    RefPtr<ActionInterval> m_inner;
};

}  // namespace engine
