// The headless script language of the desktop program, for the page's scripted runs: wait S,
// frames N, tap X Y, down X Y, up X Y, background, foreground, shot NAME, separated by ';' or
// new lines. The whole script is checked before the run; a command that is not understood, or a
// wait or frame count beyond a day, refuses the script with one line naming it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct WebScriptCommand {
    enum class Kind { Wait, Frames, Tap, Down, Up, Background, Foreground, Shot };
    Kind kind = Kind::Frames;
    long frames = 0;     // Wait (seconds turned into frames of 1/60 s) and Frames
    engine::Vec2 point;  // Tap, Down, Up
    std::string name;    // Shot
};

// The commands in order, or nothing (with the reason in `problem`).
std::optional<std::vector<WebScriptCommand>> parseWebScript(const std::string& script, double frameInterval,
                                                            std::string& problem);
