// Runs actions at the same time; it is done when the longest is. Null elements are skipped
// with a log line.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;

protected:
    Spawn(float durationSeconds, std::vector<RefPtr<Action>> actions);

private:
    std::vector<RefPtr<Action>> m_actions;
    double m_elapsed = 0.0;
};

}  // namespace engine
