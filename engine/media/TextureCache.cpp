#include "engine/media/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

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
    // The decoded pixels move into the texture: no copy, and no second picture in memory until
    // the image's release.
    const int width = image->width();
    const int height = image->height();
    Texture* texture = Texture::createWithPixels(width, height, image->takePixels());
    if (!texture) return nullptr;
    m_textures[path] = texture;
    return texture;
}

void TextureCache::addImages(const std::vector<std::string>& paths) {
    // Each picture once, in the order given, if not cached yet.
    std::vector<std::string> missing;
    std::unordered_set<std::string> seen;
    for (const std::string& path : paths) {
        if (m_textures.count(path) == 0 && seen.insert(path).second) missing.push_back(path);
    }
    if (missing.size() < 2) {
        for (const std::string& path : missing) addImage(path);
        return;
    }
    // Images are made (and handed to the release pool) here, on the calling thread; the workers
    // only fill them. Textures are made afterwards in the order given, so ids follow that order.
    std::vector<RefPtr<Image>> images;
    images.reserve(missing.size());
    for (std::size_t i = 0; i < missing.size(); ++i) images.emplace_back(Image::create());
    std::vector<char> loaded(missing.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < missing.size(); i = next++) loaded[i] = images[i]->initWithImageFile(missing[i]) ? 1 : 0;
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workerCount = std::min<std::size_t>({cores, missing.size(), 8}) - 1;
    std::vector<std::thread> workers;
    workers.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();

    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (!loaded[i]) continue;  // the image logged the path
        ++m_loadCount;
        const int width = images[i]->width();
        const int height = images[i]->height();
        m_textures[missing[i]] = Texture::createWithPixels(width, height, images[i]->takePixels());
    }
}

void TextureCache::addTexture(const std::string& path, Texture* texture) { m_textures[path] = texture; }

bool TextureCache::contains(const std::string& path) const { return m_textures.count(path) != 0; }

void TextureCache::clear() {
    m_textures.clear();
    m_loadCount = 0;
}

}  // namespace engine
