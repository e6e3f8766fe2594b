// Runs actions one after another. Each element starts (takes its start state) when the sequence
// reaches it; an instant element fires in the step that reaches it; the time left over at an
// element's end goes to the next element in the same step. Null elements are skipped with a log line.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;

protected:
    Sequence(float durationSeconds, std::vector<RefPtr<Action>> actions);

private:
    std::vector<RefPtr<Action>> m_actions;
    std::size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace engine
