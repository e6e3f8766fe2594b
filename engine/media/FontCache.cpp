/*
 * Looks a font up by resolved path and pixel size, and opens it only on a miss.
 */
#include "engine/media/FontCache.h"

#include <cmath>

#include "engine/media/Font.h"
#include "engine/media/Texture.h"
#include "engine/services/Files.h"

namespace engine {

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

Font* FontCache::font(const std::string& path, float sizePoints) {
    const float scale = contentScaleFactor();
    const std::string resolved = Files::shared().resourcePath(path);
    // Keyed by rounded pixels: at scale 2, sizes 12.5 and 12.6 both give 25 and share the font
    // opened first.
    const auto key = std::make_pair(resolved, std::lround(sizePoints * scale));
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second.get();
    Font* font = Font::create(resolved, sizePoints, scale);  // logs the path on failure
    if (font == nullptr) return nullptr;
    ++m_openCount;
    // The map's strong handle keeps the font alive after the pool drains.
    m_fonts[key] = font;
    return font;
}

void FontCache::clear() {
    m_fonts.clear();
    m_openCount = 0;
}

}  // namespace engine
