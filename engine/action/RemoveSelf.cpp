#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    auto* action = new RemoveSelf();
    action->autorelease();
    return action;
}

void RemoveSelf::execute() {
    // The node is kept alive by the action step for the rest of it.
    RefPtr<Node> keep(target());
    if (keep) keep->removeFromParent(true);
}

}  // namespace engine
