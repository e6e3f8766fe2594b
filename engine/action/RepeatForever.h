// Repeats an action without end, restarting it (with a fresh start state) at each cycle's end and
// carrying the left-over time into the next cycle, so the period stays exact. It never finishes.
#pragma once

#include "engine/action/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    // The inner action must end (not another repeat-forever); null gives nullptr and a log line.
    static RepeatForever* create(Action* action);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;

protected:
    explicit RepeatForever(Action* action);

private:
    RefPtr<Action> m_inner;
};

}  // namespace engine
