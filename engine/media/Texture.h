// A picture ready to draw: RGBA pixels with a size in points (pixels divided by the content
// scale). Renderers upload it lazily and key their copies on the texture's id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture : public Ref {
public:
    // Copies the image's pixels; nullptr for an empty image.
    static Texture* createWithImage(const Image& image);
    // From raw straight RGBA pixels (width * height * 4 bytes); tests and text rendering use it.
    static Texture* createWithPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t> rgba);

    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    // Size in points at the director's content scale factor (2: a 960-pixel picture is 480 points).
    Size contentSize() const;
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Unique for the life of the process, never reused.
    std::uint64_t id() const { return m_id; }

    // Pixel bytes of all textures alive now (memory figures of the benchmarks).
    static std::size_t liveBytes();

    ~Texture() override;

private:
    Texture(int w, int h, std::vector<std::uint8_t> rgba);

    int m_pixelWidth;
    int m_pixelHeight;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_id;
};

// The content scale factor that turns pixel sizes into points; the director sets it.
float contentScaleFactor();
void setContentScaleFactor(float scale);

}  // namespace engine
