// The kinds of movement event a skeleton animation reports to its callback.
#pragma once

namespace engine {

enum class MovementEvent {
    Start,         // the movement's blend-in has passed and it plays from its frame 0
    Complete,      // a non-looping movement reached its end; nothing follows
    LoopComplete,  // a looping movement finished one loop and starts the next
};

const char* movementEventName(MovementEvent event);

}  // namespace engine
