// Draws the director's draw list into the page's canvas with WebGL, as the desktop's SDL renderer
// draws it: straight-alpha blending, colour and opacity multiplying the picture, linear filtering,
// upright quads snapped to the pixels whose centres they cover. It reads the last frame back for
// the page's screenshots. Must not touch the scene graph or the page's layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Renderer.h"

namespace engine {

class WebGlRenderer : public Renderer {
public:
    // A WebGL context on the canvas the CSS selector names (WebGL 2 where the browser has it,
    // else WebGL 1); nullptr and one log line when the browser gives none. A kept buffer lets a
    // frame be read back in a later task than the one that drew it (scripted runs).
    static std::unique_ptr<WebGlRenderer> create(const std::string& canvasSelector, bool keepBuffer = false);
    ~WebGlRenderer() override;

    void drawFrame(const DrawList& frame) override;

    // The last drawn frame as straight RGBA, row 0 at the top; false before the first frame.
    // Without a kept buffer, valid only in the task that drew it (the browser clears it once shown).
    [[nodiscard]] bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const;
    std::uint64_t framesDrawn() const;

    struct Impl;  // public for the browser's context callbacks only

private:
    explicit WebGlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
