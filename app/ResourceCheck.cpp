#include "app/ResourceCheck.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "BuildSettings.h"
#include "engine/services/FileIo.h"

namespace {

constexpr const char* kManifest = "manifest.tsv";

// The asset build remakes every file that is missing from the folder (the build target would
// not run: its sources have not changed); the build's own folder keeps its scratch folder.
std::string rebuildCommand(const std::string& dir) {
    std::error_code error;
    const bool own = std::filesystem::equivalent(dir, settings::kResourceDir, error);
    return "python3 " MAROVANE_SOURCE_DIR "/assets/build.py --out " + dir + " --work " +
           (own ? std::string(MAROVANE_ASSET_WORK_DIR) : std::string("<scratch folder>"));
}

}  // namespace

bool checkResourceFolder(const std::string& dir) {
    std::string manifest;
    std::string why;
    if (engine::readWholeFile(dir + kManifest, manifest, why) != engine::FileReadStatus::Ok) {
        std::fprintf(stderr,
                     "marovane: the resource folder %s has no readable %s (%s); rebuild it with: %s\n",
                     dir.c_str(), kManifest, why.c_str(), rebuildCommand(dir).c_str());
        return false;
    }
    std::string firstDamage;
    int damaged = 0;
    bool anyUnreadable = false;  // the asset build leaves alone what stands in a file's place
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string path = line.substr(0, line.find('\t'));
        const engine::FileReadStatus status = engine::checkReadableFile(dir + path, why);
        if (status == engine::FileReadStatus::Ok) continue;
        const bool missing = status == engine::FileReadStatus::Missing;
        anyUnreadable = anyUnreadable || !missing;
        if (damaged++ == 0) firstDamage = path + (missing ? " is missing" : " cannot be read (" + why + ")");
    }
    if (damaged == 0) return true;
    const std::string more = damaged > 1 ? " (and " + std::to_string(damaged - 1) + " more)" : std::string();
    std::fprintf(stderr, "marovane: the resource folder %s is damaged: %s%s; %s: %s\n", dir.c_str(),
                 firstDamage.c_str(), more.c_str(),
                 anyUnreadable ? "remove what cannot be read, then rebuild it with" : "rebuild it with",
                 rebuildCommand(dir).c_str());
    return false;
}
