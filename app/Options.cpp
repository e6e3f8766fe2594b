/*
 * Walks the argument list once, left to right, and writes each accepted value straight into the
 * caller's Options. The first bad argument ends the walk with a message, and whatever was stored
 * before it stays, so the options are not to be used after a false return. Fields whose option is
 * absent keep what the caller passed in, and a repeated option overwrites its earlier value.
 */
#include "app/Options.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "app/Numbers.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: marovane [--surface WxH] [--resources DIR] [--writable DIR] [--scene "
                 "logo|opening|title|game|result|ending]\n"
                 "                [--seed N] [--no-java] [--offline]\n"
                 "                [--headless [--audio] --script \"wait 2; tap 120 400; shot a.png\"]\n");
}

// "WxH", each side 1 to kMaxSurfacePixels in decimal digits.
bool readSurface(std::string_view text, Options& options) {
    // Both sides are parsed before either is stored, so a bad size leaves the earlier one whole.
    const std::optional<SurfaceSize> size = parseSurfaceSize(text, kMaxSurfacePixels);
    if (!size) return false;
    options.surfaceWidth = size->width;
    options.surfaceHeight = size->height;
    return true;
}

// The names are also written out in the usage text and in the unknown scene message, and
// sceneNamed in app/ChosenScene.cpp creates the scenes. A new name has to go into all of these.
bool isSceneName(std::string_view name) {
    for (const char* known : kSceneNames)
        if (name == known) return true;
    return false;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that reads argv[++i] below must be listed here, since this one check keeps the
        // read inside the arguments. With "marovane --seed", argc is 2 and i is 1, so i + 1
        // reaches argc and the option is refused.
        const bool takesValue = arg == "--surface" || arg == "--resources" || arg == "--writable" ||
                                arg == "--scene" || arg == "--script" || arg == "--seed";
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "marovane: %s needs a value\n", arg.c_str());
            usage();
            return false;
        }
        if (arg == "--surface") {
            // Stepping i consumes the value, so the loop does not see it as an option. The next
            // word is taken whatever it looks like: "--scene --headless" is refused as an unknown
            // scene called --headless.
            const std::string text = argv[++i];
            if (!readSurface(text, options)) {
                std::fprintf(stderr, "marovane: bad surface size %s: give WxH, each side 1 to %d pixels in decimal digits\n",
                             text.c_str(), kMaxSurfacePixels);
                return false;
            }
            options.surfaceGiven = true;
        } else if (arg == "--resources") {
            options.resources = argv[++i];
        } else if (arg == "--writable") {
            options.writable = argv[++i];
        } else if (arg == "--scene") {
            options.scene = argv[++i];
            if (!isSceneName(options.scene)) {
                std::fprintf(stderr, "marovane: unknown scene %s: give logo, opening, title, game, result or ending\n",
                             options.scene.c_str());
                return false;
            }
        } else if (arg == "--script") {
            options.script = argv[++i];
        } else if (arg == "--seed") {
            const std::string text = argv[++i];
            const std::optional<std::uint64_t> seed = parseWholeNumber(text, 0, UINT64_MAX);
            if (!seed) {
                std::fprintf(stderr, "marovane: bad seed %s: give a whole number 0 to %llu in decimal digits\n",
                             text.c_str(), static_cast<unsigned long long>(UINT64_MAX));
                return false;
            }
            options.seed = *seed;
            // Tells a given seed of 0 from no seed at all, as both leave 0 in a default Options.
            options.seedGiven = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--audio") {
            options.audio = true;
        } else if (arg == "--no-java") {
            options.java = false;
        } else if (arg == "--offline") {
            options.network = false;
        } else {
            std::fprintf(stderr, "marovane: unknown option %s\n", arg.c_str());
            usage();
            return false;
        }
    }
    return true;
}
