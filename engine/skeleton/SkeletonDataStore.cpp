/*
 * Loads animation files into a table of armatures shared by name. loadFile() reads, parses and
 * checks a whole file before it changes the table, so a file refused on the way adds nothing.
 * Armatures are stored as shared const data, and holders keep theirs after clear().
 */
#include "engine/skeleton/SkeletonDataStore.h"

#include "engine/base/Log.h"
#include "engine/media/TextureCache.h"
#include "engine/services/FileIo.h"
#include "engine/services/Files.h"
#include "engine/skeleton/SkeletonParser.h"

namespace engine {

SkeletonDataStore& SkeletonDataStore::shared() {
    static SkeletonDataStore store;
    return store;
}

bool SkeletonDataStore::loadFile(const std::string& path) {
    if (isFileLoaded(path)) return true;

    std::string text;
    std::string why;
    // At most one byte past the cap, so an oversized file is told apart without reading all of it.
    if (readWholeFile(Files::shared().resourcePath(path), text, why, kMaxSkeletonFileBytes) !=
        FileReadStatus::Ok) {
        ENGINE_LOGW("skeleton: cannot read the animation data file %s (%s)", path.c_str(), why.c_str());
        return false;
    }
    // Counts completed reads, including files the parser then refuses.
    ++m_fileReadCount;

    SkeletonFileData data;
    std::string error;
    if (!parseSkeletonData(text, data, error)) {
        ENGINE_LOGW("skeleton: refused %s: %s", path.c_str(), error.c_str());
        return false;
    }
    // All names are checked before any texture is requested or armature stored.
    for (const SkeletonArmature& armature : data.armatures) {
        if (m_armatures.count(armature.name) != 0) {
            ENGINE_LOGW("skeleton: refused %s: armature \"%s\" is already loaded from another file", path.c_str(),
                        armature.name.c_str());
            return false;
        }
    }

    const size_t slash = path.rfind('/');
    // The slash stays in the folder: "anim/hero.dat" gives "anim/", so "arm.png" becomes
    // "anim/arm.png"; a path without a slash adds nothing.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (SkeletonArmature& armature : data.armatures) {
        armature.textures.reserve(armature.pictures.size());
        for (std::string& picture : armature.pictures) {
            picture = folder + picture;
            // One entry is added for every picture, which keeps textures parallel to pictures so
            // one index serves both.
            armature.textures.emplace_back(TextureCache::shared().addImage(picture));
        }
        // Copied first, because the armature is moved from in the same call and argument
        // evaluation order is unspecified.
        std::string name = armature.name;
        m_armatures.emplace(std::move(name), std::make_shared<const SkeletonArmature>(std::move(armature)));
    }
    m_loadedFiles.insert(path);
    return true;
}

std::shared_ptr<const SkeletonArmature> SkeletonDataStore::armature(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

void SkeletonDataStore::clear() {
    m_loadedFiles.clear();
    m_armatures.clear();
    m_fileReadCount = 0;
}

}  // namespace engine
