#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::execute() {
    if (!m_function) return;
    // Run a copy: the closure may discard this action (and so its own closure) while it runs.
    std::function<void()> function = m_function;
    function();
}

void CallFunc::stop() {
    m_function = nullptr;
    ActionInstant::stop();
}

}  // namespace engine
