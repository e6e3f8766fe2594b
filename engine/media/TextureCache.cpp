#include "engine/media/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/media/Image.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

// Hands freed picture memory back to the system. glibc keeps freed blocks below its adaptive
// mapping threshold (which grows to the size of the pictures freed) and the worker threads'
// heaps for reuse, so without this a dropped picture would stay resident.
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::use(const std::string& path, bool preload) {
    auto it = m_textures.find(path);
    if (it == m_textures.end()) return nullptr;
    it->second.lastUse = ++m_useClock;
    if (preload) it->second.preloaded = true;
    return it->second.texture.get();
}

Texture* TextureCache::insertLoaded(const std::string& path, Image& image, bool preload) {
    ++m_loadCount;
    // The decoded pixels move into the texture: no copy, and no second picture in memory until
    // the image's release.
    const int width = image.width();
    const int height = image.height();
    Texture* texture = Texture::createWithPixels(width, height, image.takePixels());
    Entry& entry = m_textures[path];
    entry.texture = texture;
    entry.lastUse = ++m_useClock;
    entry.reloadable = true;
    entry.preloaded = preload;
    return texture;
}

Texture* TextureCache::addImage(const std::string& path) {
    const std::uint64_t callStart = m_useClock + 1;
    if (Texture* texture = use(path, false)) return texture;
    RefPtr<Image> image(Image::create());
    if (!image->initWithImageFile(path)) return nullptr;  // the image logged the path
    Texture* texture = insertLoaded(path, *image, false);
    dropIdleOverBudget(callStart);
    return texture;
}

void TextureCache::addImages(const std::vector<std::string>& paths) {
    const std::uint64_t callStart = m_useClock + 1;
    // Each picture not cached yet once, in the order given; the cached ones count as used now.
    std::vector<std::string> missing;
    std::unordered_set<std::string> seen;
    for (const std::string& path : paths) {
        if (use(path, true) == nullptr && seen.insert(path).second) missing.push_back(path);
    }
    if (missing.empty()) return;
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

    std::unordered_set<std::string> failed;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (loaded[i]) {
            insertLoaded(missing[i], *images[i], true);
        } else {
            failed.insert(missing[i]);  // the image logged the path
        }
        images[i].reset();
    }
    // addImage tries a failed picture again at each call: so does a path named again here.
    if (!failed.empty()) {
        std::unordered_set<std::string> tried;
        for (const std::string& path : paths) {
            if (failed.count(path) == 0 || tried.insert(path).second) continue;
            if (use(path, true) != nullptr) continue;
            RefPtr<Image> image(Image::create());
            if (image->initWithImageFile(path)) insertLoaded(path, *image, true);
        }
    }
    dropIdleOverBudget(callStart);
}

void TextureCache::dropIdleOverBudget(std::uint64_t callStart) {
    std::size_t idle = 0;
    struct Candidate {
        bool preloaded;
        std::uint64_t lastUse;
        const std::string* path;
        bool operator<(const Candidate& o) const { return preloaded != o.preloaded ? !preloaded : lastUse < o.lastUse; }
    };
    std::vector<Candidate> candidates;
    for (const auto& [path, entry] : m_textures) {
        if (!entry.reloadable || entry.texture->getReferenceCount() != 1) continue;
        idle += entry.texture->pixels().size();
        if (entry.lastUse < callStart) candidates.push_back({entry.preloaded, entry.lastUse, &path});
    }
    if (idle <= m_idleBudgetBytes) return;
    std::sort(candidates.begin(), candidates.end());
    bool dropped = false;
    for (const auto& candidate : candidates) {
        if (idle <= m_idleBudgetBytes) break;
        auto it = m_textures.find(*candidate.path);
        idle -= it->second.texture->pixels().size();
        m_textures.erase(it);
        dropped = true;
    }
    if (dropped) returnFreedMemory();
}

void TextureCache::addTexture(const std::string& path, Texture* texture) {
    ENGINE_ASSERT(texture != nullptr, "a null texture put in the texture cache");
    Entry& entry = m_textures[path];
    entry.texture = texture;
    entry.lastUse = ++m_useClock;
    entry.reloadable = false;
}

void TextureCache::removeTexture(const std::string& path) {
    auto it = m_textures.find(path);
    if (it == m_textures.end()) return;
    const bool freed = it->second.texture->getReferenceCount() == 1;
    m_textures.erase(it);
    if (freed) returnFreedMemory();
}

bool TextureCache::contains(const std::string& path) const { return m_textures.count(path) != 0; }

Texture* TextureCache::cached(const std::string& path) const {
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.texture.get();
}

std::size_t TextureCache::idleBytes() const {
    std::size_t idle = 0;
    for (const auto& [path, entry] : m_textures) {
        if (entry.reloadable && entry.texture->getReferenceCount() == 1) idle += entry.texture->pixels().size();
    }
    return idle;
}

void TextureCache::clear() {
    m_textures.clear();
    m_loadCount = 0;
    m_idleBudgetBytes = kDefaultIdleBudgetBytes;
}

}  // namespace engine
