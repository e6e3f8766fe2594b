// The root of a running tree: a plain node the size of the visible area, standing at (0, 0).
// The director owns the running scene; nothing else needs to.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
