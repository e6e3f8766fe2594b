#include "engine/media/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

// Pictures are large blocks that come and go with scenes. glibc serves blocks below its mapping
// threshold from its heaps, and that threshold grows to the size of the largest mapped block freed
// (a picture), so without a fixed threshold dropped pictures would stay resident as free heap,
// scattered over the worker threads' heaps. Fixed at 128 KiB, every picture of more than 180 x
// 180 pixels (and every renderer copy of one) lives in a mapping of its own that goes back to the
// system the moment it is freed.
void keepLargeBlocksInTheirOwnMappings() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(TextureCache::kOwnMappingBytes));
#endif
}

// Hands freed memory held in the heaps back to the system (small pictures, decoders' buffers).
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// An addImages call applies the budget after each of so many new textures, so that a large
// preload replaces idle pictures as it goes rather than adding to all of them first.
constexpr std::size_t kPicturesPerTrim = 8;

}  // namespace

TextureCache::TextureCache() { keepLargeBlocksInTheirOwnMappings(); }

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
    // only fill them. The calling thread decodes too and, between its pictures, turns the ones
    // decoded so far into textures in the order given (so ids follow that order), applying the
    // budget as they come in.
    const std::size_t count = missing.size();
    std::vector<RefPtr<Image>> images;
    images.reserve(count);
    for (std::size_t i = 0; i < count; ++i) images.emplace_back(Image::create());
    // 0 pending, 1 loaded, -1 failed (the image logged why), -2 out of memory (not logged yet:
    // the log line itself may need memory that a worker cannot have).
    std::vector<std::atomic<int>> state(count);
    std::atomic<std::size_t> next{0};
    auto decodeOne = [&]() -> bool {
        const std::size_t i = next++;
        if (i >= count) return false;
        int result = -2;
        try {
            result = images[i]->initWithImageFile(missing[i]) ? 1 : -1;
        } catch (const std::bad_alloc&) {
            images[i]->clear();
        }
        state[i].store(result, std::memory_order_release);
        return true;
    };

    std::unordered_set<std::string> failed;
    // New textures are held by the release pool until the frame ends, so they are not idle yet;
    // they will be, and count as such when the budget is applied during the call.
    std::size_t preloadedBytes = 0;
    std::size_t inserted = 0;
    auto insertDecoded = [&](bool wait) {
        while (inserted < count) {
            int result = state[inserted].load(std::memory_order_acquire);
            if (result == 0 && !wait) return;
            while (result == 0) {
                std::this_thread::yield();
                result = state[inserted].load(std::memory_order_acquire);
            }
            if (result == 1) {
                preloadedBytes += insertLoaded(missing[inserted], *images[inserted], true)->pixels().size();
            } else {
                if (result == -2) ENGINE_LOGW("textures: not enough memory to load %s", missing[inserted].c_str());
                failed.insert(missing[inserted]);  // logged (by the image or just above)
            }
            images[inserted].reset();
            if (++inserted % kPicturesPerTrim == 0) dropIdleOverBudget(callStart, preloadedBytes);
        }
    };

    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workerCount = std::min<std::size_t>({cores, count, 8}) - 1;
    std::vector<std::thread> workers;
    workers.reserve(workerCount);
    // The workers use this call's locals: they are joined before the call ends, however it ends.
    struct JoinAll {
        std::vector<std::thread>& threads;
        ~JoinAll() {
            for (std::thread& thread : threads) {
                if (thread.joinable()) thread.join();
            }
        }
    } joinAll{workers};
    // A worker the system refuses (a process limit, a platform without threads) leaves its
    // share to the others and to this thread, which decodes until none is left.
    for (std::size_t i = 0; i < workerCount; ++i) {
        try {
            workers.emplace_back([&] {
                while (decodeOne()) {
                }
            });
        } catch (const std::system_error& error) {
            ENGINE_LOGW("textures: cannot start a preload thread (%s); %zu of %zu started", error.what(), i,
                        workerCount);
            break;
        } catch (const std::bad_alloc&) {
            ENGINE_LOGW("textures: cannot start a preload thread (out of memory); %zu of %zu started", i, workerCount);
            break;
        }
    }
    while (decodeOne()) insertDecoded(false);
    insertDecoded(true);
    for (std::thread& worker : workers) worker.join();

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
    dropIdleOverBudget(callStart, preloadedBytes);
}

void TextureCache::dropIdleOverBudget(std::uint64_t callStart, std::size_t comingBytes) {
    std::size_t idle = comingBytes;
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

void TextureCache::removeUnusedTextures() {
    bool dropped = false;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.reloadable && it->second.texture->getReferenceCount() == 1) {
            it = m_textures.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped) returnFreedMemory();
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
