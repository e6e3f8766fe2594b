// Decoded pictures: straight (not premultiplied) 8-bit RGBA in memory, row 0 at the top.
// Decodes PNG and JPEG from a file or from bytes, told apart by their signature, and saves PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Limits applied to pictures that come from outside (network bytes) before decoding: the byte
// count first, then the width, the height and the pixel count the header declares, so a picture
// that claims to be huge is refused before any pixel memory is allocated. 4096 pixels on a side
// is allowed, and 1 MiPx in all (4 MiB as RGBA), five times the promotion server's 960 x 200
// banner: one such picture with the renderer's copies of it stays under 20 MB on surfaces up to
// 1080 pixels wide. A JPEG decoder's own working memory (a progressive picture's coefficients,
// 6 bytes per pixel at full colour resolution) is held to what the largest picture within these
// limits needs, so every picture within them decodes (the figure is in the desktop codec).
struct ImageLimits {
    int maxSidePixels = 4096;
    std::size_t maxPixels = std::size_t{1} << 20;
    std::size_t maxBytes = 8u * 1024u * 1024u;
};

class Image : public Ref {
public:
    static Image* create();

    // Loads a picture file; a relative path is resolved against the resource folder. Our own
    // resource files are trusted with larger limits (16384 pixels on a side, any pixel or byte
    // count).
    // Any failed load (this or initWithImageData) leaves the image empty, with one log line.
    [[nodiscard]] bool initWithImageFile(const std::string& path);
    // Decodes PNG or JPEG bytes (never treated as a C string: NUL bytes are data), told apart
    // by their signature; refuses what exceeds the limits, and truncated or corrupt data.
    [[nodiscard]] bool initWithImageData(const std::uint8_t* data, std::size_t length,
                                         const ImageLimits& limits = ImageLimits{});
    // Writes the picture as PNG; with isRGB the alpha channel is dropped from the straight
    // colour values. An existing file is replaced whole, never written through a link or left
    // partial. False (the old file untouched) when nothing was loaded or it cannot be written.
    [[nodiscard]] bool saveToFile(const std::string& path, bool isRGB) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    // Hands the pixels over without a copy and leaves the image empty.
    std::vector<std::uint8_t> takePixels();
    // Takes ownership of RGBA pixels (width * height * 4 bytes).
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    void clear();

private:
    Image() = default;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace engine
