// Test helper: a temporary resource folder holding animation data files and real PNG pictures.
// Restores the previous resource folder and empties the shared skeleton store when it goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"
#include "engine/services/Files.h"
#include "engine/skeleton/SkeletonDataStore.h"

namespace engine::skeletontest {

// Changes three things that the whole program shares: the resource folder, the content scale and
// the skeleton store. Two of these objects may therefore only be nested, with the inner one gone
// first, or the wrong values come back.
class SkeletonTestFiles {
public:
    SkeletonTestFiles()
        : m_previousResourceDir(Files::shared().resourceDir()), m_previousContentScale(contentScaleFactor()) {
        setContentScaleFactor(2.0f);
        // mkdtemp writes the name it picked over the X characters in this string, so afterwards
        // pattern holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "skeleton-test-XXXXXX").string();
        ENGINE_ASSERT(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
        // Relative paths are simply appended to this string, so it must end with a slash.
        m_dir = pattern + "/";
        Files::shared().setResourceDir(m_dir);
        // Armatures left by an earlier test could otherwise clash with the names of this one.
        SkeletonDataStore::shared().clear();
    }
    ~SkeletonTestFiles() {
        // The store lets go of its textures first, and the deferred releases then run while the
        // folder and scale of this test are still set.
        SkeletonDataStore::shared().clear();
        drainDeferredReleases();
        setContentScaleFactor(m_previousContentScale);
        Files::shared().setResourceDir(m_previousResourceDir);
        // With an error code remove_all reports a failure there and does not throw, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // A copy would remove the same folder and restore the globals a second time.
    SkeletonTestFiles(const SkeletonTestFiles&) = delete;
    SkeletonTestFiles& operator=(const SkeletonTestFiles&) = delete;

    const std::string& dir() const { return m_dir; }

    void writeText(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = m_dir + relative;
        std::filesystem::create_directories(path.parent_path());
        // Replaces a file that already exists. The temporary stream closes at the end of the
        // statement, so the text can be read as soon as the method returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    // A PNG of the given size in pixels (points are half of it).
    void writePicture(const std::string& relative, int widthPixels, int heightPixels) const {
        const std::filesystem::path path = m_dir + relative;
        std::filesystem::create_directories(path.parent_path());
        RefPtr<Image> image(Image::create());
        image->setPixels(widthPixels, heightPixels,
                         std::vector<std::uint8_t>(static_cast<size_t>(widthPixels * heightPixels * 4), 200));
        // A failure here leaves only this method; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(image->saveToFile(path.string(), false)) << path;
    }

private:
    std::string m_previousResourceDir;
    float m_previousContentScale;
    std::string m_dir;
};

}  // namespace engine::skeletontest
