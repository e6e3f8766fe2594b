/*
 * Opens a face at a whole number of pixels per em and fixes its line height once, at construction.
 * A created font belongs to the deferred-release pool until someone retains it.
 */
#include "engine/media/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Font::Font(std::string path, float sizePoints, float pixelsPerPoint, std::unique_ptr<TtfFont> face)
    : m_path(std::move(path)), m_sizePoints(sizePoints), m_pixelsPerPoint(pixelsPerPoint), m_face(std::move(face)) {
    // A 25-point font at 2 pixels per point has 50 pixels per em, so the cap is floor(53.75) = 53
    // pixels, or 26.5 points.
    const int cap = static_cast<int>(std::floor(kMaxLineHeightEm * static_cast<float>(m_face->pixelSize())));
    m_lineHeightPixels = std::max(1, std::min(m_face->lineSkipPixels(), cap));
}

Font* Font::create(const std::string& path, float sizePoints, float pixelsPerPoint) {
    ENGINE_ASSERT(pixelsPerPoint > 0.0f, "font scale must be positive");
    const long pixelSize = std::lround(sizePoints * pixelsPerPoint);
    // Written as a negation so that a NaN size is refused too.
    if (!(sizePoints > 0.0f) || pixelSize < 1 || pixelSize > 4096) {
        ENGINE_LOGW("font: size %g points refused for %s", static_cast<double>(sizePoints), path.c_str());
        return nullptr;
    }
    std::unique_ptr<TtfFont> face = TtfFont::open(path, static_cast<int>(pixelSize));
    if (!face) return nullptr;
    auto* font = new Font(path, sizePoints, pixelsPerPoint, std::move(face));
    font->autorelease();
    return font;
}

}  // namespace engine
