// Where files live: the resource folder every asset path is relative to, and the writable folder.
// Both paths end in their separator.
#pragma once

#include <string>

namespace engine {

class Files {
public:
    static Files& shared();

    // Default: $MAROVANE_RESOURCE_DIR, else the build's resource folder.
    const std::string& resourceDir() const { return m_resourceDir; }
    void setResourceDir(std::string dir);
    // Resolves an asset path; absolute paths are returned unchanged.
    std::string resourcePath(const std::string& relative) const;

    // Default: $XDG_DATA_HOME/marovane/ or ~/.local/share/marovane/, created if missing.
    const std::string& writableDir();
    void setWritableDir(std::string dir);  // created if missing

private:
    Files();

    std::string m_resourceDir;
    std::string m_writableDir;
};

}  // namespace engine
