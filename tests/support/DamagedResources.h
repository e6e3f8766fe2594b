// A resource folder like the built one, made of links to its files, in which a test removes or
// damages chosen files. The engine reads from it while the object lives; afterwards the built
// folder is back and the shared texture cache and animation data store are emptied, so that
// nothing loaded from the damaged folder stays.
#pragma once

#include <string>

#include "tests/support/TempFolder.h"

namespace testsupport {

class DamagedResources {
public:
    DamagedResources();
    ~DamagedResources();
    DamagedResources(const DamagedResources&) = delete;
    DamagedResources& operator=(const DamagedResources&) = delete;

    const std::string& dir() const { return m_dir; }  // ends in its separator
    // `relative` is a path of the resource folder ("Rogo/Rogo/Rogo.ExportJson").
    void remove(const std::string& relative);
    void replaceWithFolder(const std::string& relative);
    void replaceWithText(const std::string& relative, const std::string& text);

private:
    std::string m_builtDir;
    TempFolder m_folder;
    std::string m_dir;
};

}  // namespace testsupport
