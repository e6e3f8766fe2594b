/*
 * Turns script text into a list of commands for a later run, executing nothing itself. The text is
 * first cut into pieces at the separators, then each piece is read word by word into one command.
 * The first bad piece ends parsing, so a caller gets either the complete list or a reason, never a
 * partial list.
 */
#include "app/web/WebScript.h"

#include <cmath>
#include <sstream>

namespace {

// A day of frames: no script waits longer, so a slip never runs for ever.
constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;
// 5,184,000 frames, a day at 60 per second, which still fits a 32-bit long.
constexpr long kMaxScriptFrames = 24L * 60L * 60L * 60L;

// Keeps empty pieces: "wait 1;;shot a;" gives "wait 1", "", "shot a" and "", and the parser skips
// the blank ones.
std::vector<std::string> scriptLines(const std::string& script) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : script) {
        if (c == ';' || c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // No separator follows the last piece, so it is added here.
    lines.push_back(current);
    return lines;
}

}  // namespace

// `problem` is written only on refusal. `frameInterval` is in seconds and must not be zero: at
// 1/60, "wait 0.5" becomes 30 frames.
std::optional<std::vector<WebScriptCommand>> parseWebScript(const std::string& script, double frameInterval,
                                                            std::string& problem) {
    using Kind = WebScriptCommand::Kind;
    std::vector<WebScriptCommand> commands;
    for (const std::string& line : scriptLines(script)) {
        std::istringstream in(line);
        std::string name;
        if (!(in >> name)) continue;
        WebScriptCommand command;
        std::string why;
        if (name == "wait") {
            command.kind = Kind::Wait;
            double seconds = 0;
            if (!(in >> seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxScriptSeconds) {
                why = "a wait is 0 to " + std::to_string(std::lround(kMaxScriptSeconds)) + " seconds (a day)";
            } else {
                // As the desktop's headless host: round(seconds / interval) frames.
                command.frames = std::lround(seconds / frameInterval);
            }
        } else if (name == "frames") {
            command.kind = Kind::Frames;
            long long frames = 0;
            if (!(in >> frames) || frames < 0 || frames > kMaxScriptFrames) {
                why = "frames counts 0 to " + std::to_string(kMaxScriptFrames) + " frames (a day)";
            } else {
                // The range check above makes this narrowing lossless.
                command.frames = static_cast<long>(frames);
            }
        } else if (name == "tap" || name == "down" || name == "up") {
            command.kind = name == "tap" ? Kind::Tap : name == "down" ? Kind::Down : Kind::Up;
            if (!(in >> command.point.x >> command.point.y)) why = "give X Y in design points";
        } else if (name == "background") {
            command.kind = Kind::Background;
        } else if (name == "foreground") {
            command.kind = Kind::Foreground;
        } else if (name == "shot") {
            command.kind = Kind::Shot;
            in >> command.name;
        } else {
            why = "unknown command";
        }
        if (!why.empty()) {
            // A name was read from this line, so both searches find a character.
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t");
            problem = "bad script command \"" + line.substr(first, last - first + 1) + "\": " + why;
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}
