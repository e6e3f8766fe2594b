// Picture codecs over libpng and libjpeg. Only engine/media/Image uses this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/Image.h"

namespace engine {

struct DecodedPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, row 0 at the top
};

// Tells PNG from JPEG by the signature; checks the limits on the byte count and on the header's
// width and height before any pixel is decoded. Logs one line and returns false on failure.
[[nodiscard]] bool decodeImage(const std::uint8_t* data, std::size_t length, const ImageLimits& limits,
                               DecodedPixels& out);

// Writes 8-bit RGBA, or RGB with alpha dropped, to a PNG file (overwriting it).
[[nodiscard]] bool encodePngFile(const std::string& path, int width, int height,
                                 const std::vector<std::uint8_t>& rgba, bool dropAlpha);

}  // namespace engine
