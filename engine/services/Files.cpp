/*
 * Resolves asset paths against a resource folder and supplies a writable folder. Both folders pass
 * through withSeparator when set, so a path is joined by plain concatenation. The resource folder
 * is chosen at construction, the writable one at its first use, which leaves a host time to set
 * its own.
 */
#include "engine/services/Files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "BuildSettings.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Empty stays empty instead of becoming "/", which would turn relative paths into absolute ones.
std::string withSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// A folder that exists is no error. A failure is only logged, so the setter keeps the path
// regardless.
void makeDirectories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) ENGINE_LOGW("files: cannot create %s (%s)", dir.c_str(), ec.message().c_str());
}

}  // namespace

Files& Files::shared() {
    static Files files;
    return files;
}

Files::Files() {
    // Set but empty counts as unset.
    const char* env = std::getenv("MAROVANE_RESOURCE_DIR");
    m_resourceDir = withSeparator(env && *env ? env : settings::kResourceDir);
}

void Files::setResourceDir(std::string dir) { m_resourceDir = withSeparator(std::move(dir)); }

std::string Files::resourcePath(const std::string& relative) const {
    if (!relative.empty() && relative.front() == '/') return relative;
    return m_resourceDir + relative;
}

std::string Files::defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return withSeparator(xdg) + "marovane/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSeparator(home) + ".local/share/marovane/";
    return std::string();
}

const std::string& Files::writableDir() {
    if (m_writableDir.empty()) {
        std::string dir = defaultWritableDir();
        ENGINE_ASSERT(!dir.empty(), "no writable folder: neither HOME nor XDG_DATA_HOME is set and none was given");
        setWritableDir(std::move(dir));
    }
    return m_writableDir;
}

void Files::setWritableDir(std::string dir) {
    m_writableDir = withSeparator(std::move(dir));
    makeDirectories(m_writableDir);
}

}  // namespace engine
