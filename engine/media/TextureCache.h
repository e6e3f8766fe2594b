// Process-wide cache of textures loaded from the resource folder, keyed by the path as given.
// It keeps pictures that nobody draws any more only up to a memory budget, dropping the least
// recently used first; it never drops a texture that someone else holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture;

// Eviction policy. A texture is idle when the cache's hold is its only one (no sprite, button,
// skeleton or deferred-release hold, so a texture is not idle before the end of the frame that
// made it). Every addImage/addImages call counts as a use of each texture it returns or loads.
// After a call has put new textures in, and when the director trims between frames (a scene
// that goes makes its pictures idle without loading anything), while the pixel bytes of the idle
// textures exceed the idle budget, the cache drops an idle texture, never one that the same call
// loaded or used: first the least recently used of those loaded and used one by one, then the least
// recently used of those named by an addImages call (a preload says the picture is wanted later
// without being drawn now, which recency alone cannot see). Textures put in with addTexture
// (made in memory, so they could not be loaded again) are never dropped. Dropping releases the
// cache's hold at once, so a texture pointer stays valid past the next call of this cache only
// while someone retains it.
class TextureCache {
public:
    // The game's 70 story pictures (61.5 MiB decoded), which the game scene preloads at set-up
    // and must find cached during play and in the next game from the result screen (the ending
    // lets them go), plus room for the title's and the result screen's pictures between games;
    // preloaded textures go last. Measured in a full run: 64 MiB made every scene change decode
    // its pictures again (the scripted run four times slower), 80 MiB cost 12 MiB more peak
    // memory than this.
    static constexpr std::size_t kDefaultIdleBudgetBytes = std::size_t{72} << 20;

    // glibc's mapping threshold, fixed by the cache's first use (the reason is in TextureCache.cpp).
    static constexpr std::size_t kOwnMappingBytes = std::size_t{128} << 10;

    static TextureCache& shared();

    // Loads now (synchronously) unless cached. A missing or broken picture gives nullptr and
    // one log line naming the path; the failure is not cached, so a later call tries again.
    Texture* addImage(const std::string& path);
    // The same as addImage on each path in turn (same textures, load count and log lines; a line
    // about a broken picture may come in another order), with the pictures not yet cached decoded
    // on worker threads, a few at a time. Returns when all of them are in the cache. One call:
    // none of the textures it names is dropped to make room for the others, but idle textures
    // of earlier calls may go as soon as the first of them are in.
    void addImages(const std::vector<std::string>& paths);
    // Puts a texture in the cache under a path (tests, pictures made in memory); never dropped
    // by the budget.
    void addTexture(const std::string& path, Texture* texture);
    // Drops the cache's hold on the texture under path, if any. Whoever else holds it keeps it
    // until they let go; a later addImage loads the picture again.
    void removeTexture(const std::string& path);

    // Drops every idle texture that can be loaded again, whatever the budget: a scene that needs
    // none of the pictures kept for later (and much memory of its own) calls it at its set-up.
    void removeUnusedTextures();

    // Drops idle textures over the budget as a loading call does, with no call's textures to
    // spare; the director calls it every 30 frames, after the frame's releases.
    void trimToBudget() { dropIdleOverBudget(m_useClock + 1); }

    bool contains(const std::string& path) const;
    // The cached texture under path, or nullptr; neither loads nor counts as a use.
    Texture* cached(const std::string& path) const;

    // Pixel bytes the idle textures may take; applies from the next call that loads.
    void setIdleBudgetBytes(std::size_t bytes) { m_idleBudgetBytes = bytes; }
    std::size_t idleBudgetBytes() const { return m_idleBudgetBytes; }
    // Pixel bytes of the textures that only the cache holds now.
    std::size_t idleBytes() const;
    int loadCount() const { return m_loadCount; }  // pictures decoded from storage so far
    // Empties the cache and puts back the default budget and a zero load count.
    void clear();

private:
    TextureCache();

    struct Entry {
        RefPtr<Texture> texture;
        std::uint64_t lastUse = 0;  // the use clock's value at the latest use
        bool reloadable = true;     // false: made in memory, never dropped
        bool preloaded = false;     // named by an addImages call since it was loaded: goes last
    };

    Texture* use(const std::string& path, bool preload);
    Texture* insertLoaded(const std::string& path, Image& image, bool preload);
    // comingBytes: pixel bytes of this call's textures that are not idle yet but will be.
    void dropIdleOverBudget(std::uint64_t callStart, std::size_t comingBytes = 0);

    std::unordered_map<std::string, Entry> m_textures;
    std::uint64_t m_useClock = 0;  // counts uses; one tick per texture used, so ties never occur
    std::size_t m_idleBudgetBytes = kDefaultIdleBudgetBytes;
    int m_loadCount = 0;
};

}  // namespace engine
