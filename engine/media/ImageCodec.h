// Picture codecs, implemented by each platform (libpng and libjpeg on the desktop). Only
// engine/media (Image, ImageDecodeQueue) uses this header. Every function is safe on any thread.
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
// width and height before any pixel is decoded. Truncated or corrupt data fails, JPEG warnings
// included (libjpeg would otherwise fill the missing part with grey). On failure returns false
// with the reason in `error` and logs nothing, so the caller writes the one log line; never
// aborts on bad bytes, and never throws when memory runs out (that is a failure too).
[[nodiscard]] bool decodeImage(const std::uint8_t* data, std::size_t length, const ImageLimits& limits,
                               DecodedPixels& out, std::string& error);

// Writes 8-bit RGBA, or RGB with alpha dropped from the straight colour values, to a PNG file.
// The PNG is encoded in memory first, then replaces the file as replaceFile does (FileIo.h), so a
// failure leaves an existing file whole; false (one log line) when it cannot be written.
[[nodiscard]] bool encodePngFile(const std::string& path, int width, int height,
                                 const std::vector<std::uint8_t>& rgba, bool dropAlpha);

}  // namespace engine
