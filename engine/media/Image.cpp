#include "engine/media/Image.h"

#include <fstream>
#include <iterator>

#include "engine/backends/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/services/Files.h"

namespace engine {

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

void Image::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    ENGINE_ASSERT(rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
                  "image pixels do not match the size");
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
}

bool Image::initWithImageFile(const std::string& path) {
    std::ifstream in(Files::shared().resourcePath(path), std::ios::binary);
    if (!in) {
        ENGINE_LOGW("image: no file %s", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Resource files are our own; they get no outside-input limits beyond the codec's sanity checks.
    ImageLimits limits;
    limits.maxSidePixels = 16384;
    limits.maxBytes = bytes.size();
    if (!initWithImageData(bytes.data(), bytes.size(), limits)) {
        ENGINE_LOGW("image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t length, const ImageLimits& limits) {
    DecodedPixels decoded;
    if (!decodeImage(data, length, limits, decoded)) return false;
    setPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    return true;
}

bool Image::saveToFile(const std::string& path, bool isRGB) const {
    if (empty()) {
        ENGINE_LOGW("image: nothing to save to %s", path.c_str());
        return false;
    }
    return encodePngFile(path, m_width, m_height, m_pixels, isRGB);
}

}  // namespace engine
