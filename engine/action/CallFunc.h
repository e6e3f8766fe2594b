// Runs a closure once, in the step in which it is reached. A discarded call-back never runs and
// its closure is destroyed with it (the closure must not own its scene).
#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void stop() override;

protected:
    explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}
    void execute() override;

private:
    std::function<void()> m_function;
};

}  // namespace engine
