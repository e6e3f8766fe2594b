// Process-wide cache of textures loaded from the resource folder, keyed by the path as given.
// Loaded textures stay for the life of the process, so every later set-up finds them cached.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Texture;

class TextureCache {
public:
    static TextureCache& shared();

    // Loads now (synchronously) unless cached. A missing or broken picture gives nullptr and
    // one log line naming the path; the failure is not cached, so a later call tries again.
    Texture* addImage(const std::string& path);
    // The same as addImage on each path in turn (same textures, load count and log lines; a line
    // about a broken picture may come in another order), with the pictures not yet cached decoded
    // on worker threads at once. Returns when all of them are in the cache.
    void addImages(const std::vector<std::string>& paths);
    // Puts a texture in the cache under a path (tests, pictures made in memory).
    void addTexture(const std::string& path, Texture* texture);
    bool contains(const std::string& path) const;
    int loadCount() const { return m_loadCount; }  // pictures decoded from storage so far
    void clear();

private:
    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    int m_loadCount = 0;
};

}  // namespace engine
