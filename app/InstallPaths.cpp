#include "app/InstallPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "BuildSettings.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kResourceFolder = "resources/";
constexpr const char* kActivityJar = "java/marovane_activity.jar";

ProgramFiles buildTreeFiles(const ProgramFilesDef& def) {
    std::string resources = def.buildResourceDir;
    if (!resources.empty() && resources.back() != '/') resources.push_back('/');
    return {resources, def.buildActivityJar, false};
}

}  // namespace

ProgramFiles programFiles(const ProgramFilesDef& def) {
    namespace fs = std::filesystem;
    // The same file rather than the same name: a build folder reached through a link, or a
    // program started through one, is still the build's program. A file that is not there
    // (an installed machine has no build tree) is simply not it.
    std::error_code error;
    if (fs::equivalent(def.programPath, def.buildProgramPath, error)) return buildTreeFiles(def);
    const fs::path data = (fs::path(def.programPath).parent_path() / def.dataFromProgram).lexically_normal();
    std::string dir = data.string();
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return {dir + kResourceFolder, dir + kActivityJar, true};
}

std::string chosenResourceDir(const std::string& option, const ProgramFiles& files) {
    if (!option.empty()) return option;
    const char* env = std::getenv("MAROVANE_RESOURCE_DIR");
    if (env && *env) return env;
    return files.resourceDir;
}

ProgramFiles ownProgramFiles() {
    ProgramFilesDef def;
    def.buildProgramPath = MAROVANE_BUILD_PROGRAM;
    def.buildResourceDir = settings::kResourceDir;
    def.buildActivityJar = MAROVANE_ACTIVITY_JAR;
    def.dataFromProgram = MAROVANE_DATA_FROM_PROGRAM;
    std::error_code error;
    def.programPath = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) {
        ENGINE_LOGW("files: cannot tell where this program is (%s); using the build tree's folders",
                    error.message().c_str());
        return buildTreeFiles(def);
    }
    return programFiles(def);
}
