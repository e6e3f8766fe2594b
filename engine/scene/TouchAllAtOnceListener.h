// A listener that gets all unclaimed touches of one event in one batch. Either callback may be
// left empty (an ended-only listener still gets ended batches). Never called with an empty batch.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Touch;

class TouchAllAtOnceListener : public Ref {
public:
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static TouchAllAtOnceListener* create();

    Callback onTouchesBegan;
    Callback onTouchesEnded;

protected:
    TouchAllAtOnceListener() = default;
};

}  // namespace engine
