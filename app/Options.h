// The desktop program's command-line options, read strictly: an option that is not known, lacks
// its value, or has a value out of its form or range is refused with one line naming it.
#pragma once

#include <cstdint>
#include <string>

struct Options {
    int surfaceWidth = 540;
    int surfaceHeight = 960;
    bool surfaceGiven = false;  // a given size is kept even where the window does not fit
    std::string resources;
    std::string writable;
    std::string scene;
    std::string script;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    bool headless = false;
    bool audio = false;
    bool java = true;
    bool network = true;
};

// Larger than any phone's screen on either side; keeps a typing slip from asking for gigabytes
// of surface.
inline constexpr int kMaxSurfacePixels = 4096;

// The names --scene takes, in the order the usage lists them.
inline constexpr const char* kSceneNames[] = {"logo", "opening", "title", "game", "result", "ending"};

// Fills `options` from the arguments. False after one line on standard error (with the usage
// where the option itself is wrong): the program then ends with status 2.
[[nodiscard]] bool parseOptions(int argc, char** argv, Options& options);
