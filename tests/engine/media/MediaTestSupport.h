// Helpers shared by the picture and text tests: a temporary folder, whole-file reads and writes,
// and the content scale the game runs at.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"

namespace engine::test {

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test under the system's temporary folder, removed afterwards; content scale 2.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("marovane-media-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_previousScale = contentScaleFactor();
        setContentScaleFactor(2.0f);
    }
    void TearDown() override {
        // Objects made during the test were handed to the deferred-release pool; no frame drains it.
        drainDeferredReleases();
        setContentScaleFactor(m_previousScale);
        std::filesystem::remove_all(m_dir);
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
    float m_previousScale = 1.0f;
};

}  // namespace engine::test
