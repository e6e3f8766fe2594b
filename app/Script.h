// The headless run's script: commands separated by ';' or new lines, each a name and its words,
// all checked before the run starts. It only reads the text; running the commands is main's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Down, Up, Background, Foreground, Shot };
    Kind kind = Kind::Frames;
    double seconds = 0;  // Wait
    int frames = 0;      // Frames
    engine::Vec2 point;  // Tap, Down, Up: design points
    std::string path;    // Shot
};

// The visible area of the run's surface, in design points: where a touch can be.
struct ScriptArea {
    float widthPoints = 0.0f;
    float heightPoints = 0.0f;
};

// A day of frames at 60 per second: no script waits longer, so a slip never runs for ever.
inline constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;
inline constexpr long kMaxScriptFrames = 24L * 60L * 60L * 60L;

// The script's commands in order, or nothing when a command is not known, lacks a word, has one
// too many, or has one that is not a decimal number in its range (a wait or a frame count beyond
// a day, a touch off the visible area). One line on standard error then names the command and
// the offending word.
[[nodiscard]] std::optional<std::vector<ScriptCommand>> parseScript(const std::string& script, const ScriptArea& area);
