/*
 * Owns the pixel buffers of textures and keeps process-wide figures beside them: the next id, the
 * bytes alive and the content scale. Both factories end in the one constructor, so each texture is
 * numbered and counted there.
 */
#include "engine/media/Texture.h"

#include <atomic>

#include "engine/media/Image.h"

namespace engine {
namespace {

std::atomic<std::uint64_t> g_nextTextureId{1};
std::atomic<std::size_t> g_liveBytes{0};
float g_contentScale = 1.0f;

}  // namespace

float contentScaleFactor() { return g_contentScale; }
// Zero, negative and NaN all fall back to 1, since contentSize() divides by this value.
void setContentScaleFactor(float scale) { g_contentScale = scale > 0.0f ? scale : 1.0f; }

Texture::Texture(int w, int h, std::vector<std::uint8_t> rgba)
    : m_pixelWidth(w), m_pixelHeight(h), m_pixels(std::move(rgba)), m_id(g_nextTextureId++) {
    g_liveBytes += m_pixels.size();
}

// Balances the constructor's addition; this holds only while m_pixels keeps its size for the
// texture's whole life.
Texture::~Texture() { g_liveBytes -= m_pixels.size(); }

std::size_t Texture::liveBytes() { return g_liveBytes; }

Texture* Texture::createWithImage(const Image& image) {
    if (image.empty()) return nullptr;
    return createWithPixels(image.width(), image.height(), image.pixels());
}

Texture* Texture::createWithPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t> rgba) {
    ENGINE_ASSERT(widthPixels >= 0 && heightPixels >= 0, "negative texture size");
    ENGINE_ASSERT(rgba.size() == static_cast<size_t>(widthPixels) * static_cast<size_t>(heightPixels) * 4,
                  "texture pixels do not match the size");
    auto* texture = new Texture(widthPixels, heightPixels, std::move(rgba));
    // The caller gets no reference of its own and must retain the texture to keep it.
    texture->autorelease();
    return texture;
}

Size Texture::contentSize() const {
    const float scale = contentScaleFactor();
    return Size(static_cast<float>(m_pixelWidth) / scale, static_cast<float>(m_pixelHeight) / scale);
}

}  // namespace engine
