// Feeds arbitrary bytes to the picture decoder as downloaded bytes are fed to it: it must never
// crash, read out of bounds or allocate beyond the limits, and whatever it accepts must be a
// whole picture within those limits that a texture can be made from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::setContentScaleFactor(2.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ImageLimits limits;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageData(data, size, limits)) {
        check(image->empty() && image->width() == 0 && image->height() == 0);
        engine::drainDeferredReleases();
        return 0;
    }
    check(image->width() > 0 && image->width() <= limits.maxSidePixels);
    check(image->height() > 0 && image->height() <= limits.maxSidePixels);
    check(static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) <= limits.maxPixels);
    check(image->pixels().size() ==
          static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) * 4);
    engine::RefPtr<engine::Texture> texture(engine::Texture::createWithImage(*image));
    check(texture && texture->pixelWidth() == image->width() && texture->pixelHeight() == image->height());
    engine::drainDeferredReleases();
    return 0;
}
