/*
 * Makes a uniquely named folder and removes it recursively on destruction, and lists the entry
 * names of a folder.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

namespace testsupport {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder";
        // m_dir stays empty, so the destructor removes nothing.
        return;
    }
    m_dir = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir, ignored);
}

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    // This overload throws when the folder cannot be opened, so a missing folder is not taken for
    // an empty one.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename());
    return names;
}

}  // namespace testsupport
