/*
 * Loads pictures from a file or from bytes through the platform's codec, and saves them as PNG.
 * Both loads empty the image first and store pixels only after a complete decode, so a failure
 * cannot leave an earlier picture behind. The size and the pixels change together through
 * setPixels and clear.
 */
#include "engine/media/Image.h"

#include "engine/media/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/services/FileIo.h"
#include "engine/services/Files.h"

namespace engine {

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

void Image::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Each factor is widened before multiplying, so a large picture cannot overflow int. A 2 x 3
    // picture needs 24 bytes.
    ENGINE_ASSERT(rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
                  "image pixels do not match the size");
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
}

std::vector<std::uint8_t> Image::takePixels() {
    std::vector<std::uint8_t> pixels = std::move(m_pixels);
    // A moved-from vector has no guaranteed content, so clear() makes it empty and zeroes the size
    // with it.
    clear();
    return pixels;
}

void Image::clear() {
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    std::string bytes;
    std::string why;
    if (readWholeFile(Files::shared().resourcePath(path), bytes, why) != FileReadStatus::Ok) {
        ENGINE_LOGW("image: cannot read %s (%s)", path.c_str(), why.c_str());
        return false;
    }
    // Resource files are our own; they get no outside-input limits beyond the codec's sanity checks.
    ImageLimits limits;
    limits.maxSidePixels = 16384;
    limits.maxPixels = std::size_t{16384} * 16384;
    // The byte limit equals the file's own size, so it refuses nothing here, and the pixel limit
    // is just the square of the side limit; the side limit is the one that decides.
    limits.maxBytes = bytes.size();
    DecodedPixels decoded;
    std::string error;
    if (!decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), limits, decoded,
                     error)) {
        ENGINE_LOGW("image: cannot decode %s: %s", path.c_str(), error.c_str());
        return false;
    }
    setPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t length, const ImageLimits& limits) {
    clear();
    DecodedPixels decoded;
    std::string error;
    if (!decodeImage(data, length, limits, decoded, error)) {
        ENGINE_LOGW("image: picture refused: %s", error.c_str());
        return false;
    }
    setPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    return true;
}

bool Image::saveToFile(const std::string& path, bool isRGB) const {
    // An image that was never loaded, failed to load or gave its pixels away ends here.
    if (empty()) {
        ENGINE_LOGW("image: nothing to save to %s", path.c_str());
        return false;
    }
    return encodePngFile(path, m_width, m_height, m_pixels, isRGB);
}

}  // namespace engine
