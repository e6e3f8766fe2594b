// Draws the director's draw list with SDL2's renderer: into a window, or into an off-screen
// surface (SDL's software renderer) for headless screenshots. The same drawing code serves both,
// so a screenshot shows exactly what the window shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Renderer.h"

namespace engine {

class Image;

class SdlRenderer : public Renderer {
public:
    // An off-screen surface of the given pixel size; works without a display.
    static std::unique_ptr<SdlRenderer> createOffscreen(int widthPixels, int heightPixels);
    // Draws into an existing SDL renderer (an SDL_Renderer*, kept untyped here); not owned.
    static std::unique_ptr<SdlRenderer> createForSdlRenderer(void* sdlRenderer);

    ~SdlRenderer() override;

    void drawFrame(const DrawList& frame) override;

    // The last drawn frame of an off-screen renderer as straight RGBA (row 0 at the top).
    // Empty for a window renderer.
    [[nodiscard]] bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const;
    // Saves the last off-screen frame as an RGB PNG; false when nothing was drawn or on a write error.
    [[nodiscard]] bool saveScreenshot(const std::string& path) const;
    // Frames drawn so far.
    std::uint64_t framesDrawn() const;
    // Pixel bytes of the uploaded copies of textures that the renderer holds now.
    std::size_t copyBytes() const;

private:
    struct Impl;
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
