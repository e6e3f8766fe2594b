#include "engine/media/TextureCache.h"

#include "engine/media/Image.h"
#include "engine/media/Texture.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (auto it = m_textures.find(path); it != m_textures.end()) return it->second.get();
    RefPtr<Image> image(Image::create());
    if (!image->initWithImageFile(path)) return nullptr;  // the image logged the path
    ++m_loadCount;
    Texture* texture = Texture::createWithImage(*image);
    if (!texture) return nullptr;
    m_textures[path] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& path, Texture* texture) { m_textures[path] = texture; }

bool TextureCache::contains(const std::string& path) const { return m_textures.count(path) != 0; }

void TextureCache::clear() {
    m_textures.clear();
    m_loadCount = 0;
}

}  // namespace engine
