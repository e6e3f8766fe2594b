// The drawing back end: receives one finished frame's draw list from the director.
// It must not call back into the scene graph; everything it needs is in the list.
#pragma once

namespace engine {

class DrawList;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Called once per drawn frame, on the main thread. The list (and the textures it points
    // at) is valid only during the call.
    virtual void drawFrame(const DrawList& frame) = 0;
};

}  // namespace engine
