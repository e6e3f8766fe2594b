// Reads a PNG's or JPEG's declared size from its header without decoding a pixel, and checks it
// against the limits for a picture: where the decoder is the platform's own (the browser's), the
// limits are applied here first. Pure byte arithmetic; never reads past the given length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/Image.h"

namespace engine {

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The format and declared size, or false with the reason in `error` (unknown format, truncated
// or malformed header).
[[nodiscard]] bool readPictureHeader(const std::uint8_t* data, std::size_t length, PictureHeader& out,
                                     std::string& error);

// The byte count, then the header's width, height and pixel count against the limits, in the
// words of the desktop's decoder; false with the reason in `error`.
[[nodiscard]] bool checkPictureAgainstLimits(const std::uint8_t* data, std::size_t length, const ImageLimits& limits,
                                             PictureHeader& out, std::string& error);

}  // namespace engine
