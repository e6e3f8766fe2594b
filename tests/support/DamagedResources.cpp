/*
 * Mirrors the built resource folder with real directories and symbolic links to the files, then
 * points the engine at the mirror. The methods that do damage act on the links, so the built files
 * stay intact. The destructor switches the folder back before it empties the caches.
 */
#include "tests/support/DamagedResources.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/media/TextureCache.h"
#include "engine/services/Files.h"
#include "engine/skeleton/SkeletonDataStore.h"

namespace testsupport {

DamagedResources::DamagedResources()
    : m_builtDir(engine::Files::shared().resourceDir()),
      m_folder("marovane-resources"),
      m_dir(m_folder.dir() + "/") {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_builtDir)) {
        // The iterator yields a directory before its contents, so the parent of each link already
        // exists.
        const std::filesystem::path copy = m_dir / std::filesystem::relative(entry.path(), m_builtDir);
        if (entry.is_directory()) {
            std::filesystem::create_directories(copy);
        } else {
            std::filesystem::create_symlink(entry.path(), copy);
        }
    }
    // Data cached from the built folder would otherwise hide the damage from the test.
    engine::SkeletonDataStore::shared().clear();
    engine::TextureCache::shared().clear();
    engine::Files::shared().setResourceDir(m_dir);
}

DamagedResources::~DamagedResources() {
    engine::Files::shared().setResourceDir(m_builtDir);
    engine::SkeletonDataStore::shared().clear();
    engine::TextureCache::shared().clear();
    std::error_code ignored;
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir, ignored);
}

void DamagedResources::remove(const std::string& relative) {
    // Fails the test on a misspelt path, which would damage nothing.
    EXPECT_TRUE(std::filesystem::remove(m_dir + relative)) << relative << " is not in the resource folder";
}

void DamagedResources::replaceWithFolder(const std::string& relative) {
    remove(relative);
    std::filesystem::create_directory(m_dir + relative);
}

void DamagedResources::replaceWithText(const std::string& relative, const std::string& text) {
    // Needed first: opening the link for writing would overwrite the built file behind it.
    remove(relative);
    std::ofstream(m_dir + relative, std::ios::binary) << text;
}

}  // namespace testsupport
