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

    // Default: defaultWritableDir(), created if missing. With no default, a folder must be set
    // before the first use (the program refuses to start without one).
    const std::string& writableDir();
    void setWritableDir(std::string dir);  // created if missing
    // $XDG_DATA_HOME/marovane/, else $HOME/.local/share/marovane/; empty when neither is set,
    // never a folder that other users share (such as one under /tmp).
    static std::string defaultWritableDir();

private:
    Files();

    std::string m_resourceDir;
    std::string m_writableDir;
};

}  // namespace engine
