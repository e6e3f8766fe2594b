// Process-wide store of skeleton animation data: reads each .ExportJson file once, synchronously,
// with its part pictures, and keeps it for the life of the process. Creating nodes from it never
// touches storage.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonDataStore {
public:
    static SkeletonDataStore& shared();
    SkeletonDataStore() = default;  // a private store for tests; the game uses shared()

    // Loads `path` (relative to the resource folder) with every part picture through the texture
    // cache, now. True when it is loaded (a second call finds it loaded and reads nothing). A file
    // that is missing, malformed, or names an armature already loaded from another file: one log
    // line, nothing from it loaded, false; a later call tries again. A part picture that fails to
    // load leaves that part undisplayed.
    [[nodiscard]] bool loadFile(const std::string& path);
    bool isFileLoaded(const std::string& path) const { return m_loadedFiles.count(path) != 0; }

    // nullptr for an unknown name. The data is shared and immutable; holders keep it alive.
    std::shared_ptr<const SkeletonArmature> armature(const std::string& name) const;

    int fileReadCount() const { return m_fileReadCount; }  // files read from storage so far (tests)
    // Forgets every file (tests). Nodes already created keep the data they hold.
    void clear();

private:
    std::unordered_set<std::string> m_loadedFiles;
    std::unordered_map<std::string, std::shared_ptr<const SkeletonArmature>> m_armatures;
    int m_fileReadCount = 0;
};

}  // namespace engine
