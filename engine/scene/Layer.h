// The base of every scene class: a node the size of the visible area at (0, 0), scale 1.
// It claims no touches by itself; its touch handlers are called only through listeners the
// subclass attaches (for example with addTouchListener and a listener bound to them).
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    // The layer's own set-up: content size = the visible size. Always succeeds.
    bool init() override;

    // Touch handlers for listeners to bind; the batches never hold null entries.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);

protected:
    Layer() = default;
};

}  // namespace engine
