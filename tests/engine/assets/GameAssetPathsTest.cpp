// Every asset path the game's sources name is listed in the manifest and present in the built
// resource folder, so a renamed or misspelt picture or sound shows up here and not as a blank
// sprite at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/services/Files.h"

namespace {

std::set<std::string> manifestPaths() {
    std::set<std::string> paths;
    std::ifstream in(engine::Files::shared().resourcePath("manifest.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        paths.insert(line.substr(0, line.find('\t')));
    }
    return paths;
}

// Literal asset paths in the game's C++ sources: quoted, relative, with an asset extension.
std::set<std::string> pathsNamedInGameSources() {
    const std::regex literal("\"((back|button|Rogo|Font|sound)/[A-Za-z0-9_./]+\\.(png|ogg|ExportJson|TTC))\"");
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MAROVANE_SOURCE_DIR "/game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator();
             ++it) {
            paths.insert((*it)[1].str());
        }
    }
    return paths;
}

TEST(GameAssetPathsTest, EveryPathTheGameNamesIsBuilt) {
    const std::set<std::string> manifest = manifestPaths();
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << engine::Files::shared().resourceDir();
    const std::set<std::string> named = pathsNamedInGameSources();
    EXPECT_GT(named.size(), 50u);
    for (const std::string& path : named) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(manifest.count(path)) << "not in assets/manifest.tsv";
        EXPECT_TRUE(std::filesystem::exists(engine::Files::shared().resourcePath(path))) << "not built";
    }
}

// Paths the game builds from numbers: the story pictures, the planets, the opening and the farts.
TEST(GameAssetPathsTest, NumberedSeriesAreComplete) {
    const std::set<std::string> manifest = manifestPaths();
    for (int folder = 0; folder <= 6; ++folder) {
        for (int number = 1; number <= 19; number += 2) {
            EXPECT_TRUE(manifest.count("back/anime/" + std::to_string(folder) + "/" + std::to_string(number) + ".png"))
                << folder << "/" << number;
        }
    }
    for (int planet = 1; planet <= 7; ++planet) {
        EXPECT_TRUE(manifest.count("back/planet/" + std::to_string(planet) + ".png")) << planet;
    }
    for (int picture = 0; picture <= 8; ++picture) {
        EXPECT_TRUE(manifest.count("back/Opening/" + std::to_string(picture) + ".png")) << picture;
    }
    for (int fart = 0; fart <= 4; ++fart) {
        EXPECT_TRUE(manifest.count("sound/he" + std::to_string(fart) + ".ogg")) << fart;
    }
    for (const char* path : {"back/gBack2.png", "back/Hono/Hono.ExportJson"}) EXPECT_TRUE(manifest.count(path)) << path;
}

}  // namespace
