#include "app/ResourceCheck.h"

#include <cstdio>
#include <sstream>

#include "BuildSettings.h"
#include "engine/services/FileIo.h"

namespace {

constexpr const char* kManifest = "manifest.tsv";

// The build's own folder is remade by its build target; any other by the asset build itself.
std::string rebuildHint(const std::string& dir) {
    if (dir == settings::kResourceDir)
        return "cmake --build " MAROVANE_BUILD_DIR " --target resources";
    return "python3 " MAROVANE_SOURCE_DIR "/assets/build.py --out " + dir + " --work <scratch folder>";
}

}  // namespace

bool checkResourceFolder(const std::string& dir) {
    std::string manifest;
    std::string why;
    if (engine::readWholeFile(dir + kManifest, manifest, why) != engine::FileReadStatus::Ok) {
        std::fprintf(stderr,
                     "marovane: the resource folder %s has no readable %s (%s); rebuild it with: %s\n",
                     dir.c_str(), kManifest, why.c_str(), rebuildHint(dir).c_str());
        return false;
    }
    std::string firstDamage;
    int damaged = 0;
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string path = line.substr(0, line.find('\t'));
        const engine::FileReadStatus status = engine::checkReadableFile(dir + path, why);
        if (status == engine::FileReadStatus::Ok)
            continue;
        if (damaged++ == 0) {
            firstDamage =
                path +
                (status == engine::FileReadStatus::Missing ? " is missing" : " cannot be read (" + why + ")");
        }
    }
    if (damaged == 0)
        return true;
    const std::string more = damaged > 1 ? " (and " + std::to_string(damaged - 1) + " more)" : std::string();
    std::fprintf(stderr, "marovane: the resource folder %s is damaged: %s%s; rebuild it with: %s\n",
                 dir.c_str(), firstDamage.c_str(), more.c_str(), rebuildHint(dir).c_str());
    return false;
}
