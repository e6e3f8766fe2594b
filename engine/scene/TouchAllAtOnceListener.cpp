/*
 * Creates listeners with both callbacks empty, already handed to the autorelease pool.
 */
#include "engine/scene/TouchAllAtOnceListener.h"

namespace engine {

TouchAllAtOnceListener* TouchAllAtOnceListener::create() {
    auto* listener = new TouchAllAtOnceListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine
