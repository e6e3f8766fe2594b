/*
 * Decodes PNG bytes in memory to 8-bit RGBA and writes such pixels back to PNG files, through
 * libpng's simplified png_image interface. decodeImage checks the byte count and signature, then
 * decodePng checks the header's size before it allocates pixels. Failures log a line and return
 * false, leaving the caller's output as it was.
 */
#include "engine/backends/ImageCodec.h"

#include <png.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool isPng(const std::uint8_t* data, std::size_t length) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    return length >= 8 && std::memcmp(data, signature, 8) == 0;
}

bool decodePng(const std::uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPixels& out) {
    png_image image;
    // libpng requires a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        ENGINE_LOGW("image: bad PNG header (%s)", image.message);
        return false;
    }
    // Only the header has been read here, so an oversized picture is refused before its pixel
    // buffer is allocated.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(limits.maxSidePixels) ||
        image.height > static_cast<png_uint_32>(limits.maxSidePixels)) {
        ENGINE_LOGW("image: PNG of %u x %u pixels refused", image.width, image.height);
        png_image_free(&image);
        return false;
    }
    // libpng converts palette, grey and 16-bit pictures to this one layout. A picture of 100 x 50
    // pixels needs 20,000 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        ENGINE_LOGW("image: PNG decode failed (%s)", image.message);
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace

bool decodeImage(const std::uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPixels& out) {
    if (data == nullptr || length == 0) {
        ENGINE_LOGW("image: no bytes to decode");
        return false;
    }
    if (length > limits.maxBytes) {
        ENGINE_LOGW("image: %zu bytes refused (limit %zu)", length, limits.maxBytes);
        return false;
    }
    if (isPng(data, length)) return decodePng(data, length, limits, out);
    ENGINE_LOGW("image: unknown picture format");
    return false;
}

// rgba must hold width * height * 4 bytes with no padding between rows, as the writer takes the
// size from width and height alone.
bool encodePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                   bool dropAlpha) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Declared outside the branch because buffer may point into it until the file is written.
    std::vector<std::uint8_t> rgb;
    const void* buffer = rgba.data();
    if (dropAlpha) {
        image.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        // Steps four bytes in and three out: the third pixel's colour moves from bytes 8 to 10 to
        // bytes 6 to 8, and its alpha is skipped.
        for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
            rgb[j] = rgba[i];
            rgb[j + 1] = rgba[i + 1];
            rgb[j + 2] = rgba[i + 2];
        }
        buffer = rgb.data();
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, buffer, 0, nullptr)) {
        ENGINE_LOGW("image: cannot write %s (%s)", path.c_str(), image.message);
        return false;
    }
    return true;
}

}  // namespace engine
