/*
 * Turns the script text into a list of commands in stages: the text is cut into lines, each line
 * into words, and the first word is looked up in a table whose row gives the kind and the reader
 * for the remaining words. Readers report trouble as text, and an empty string means success.
 * parseScript alone prints, and it gives up at the first bad command, so a caller gets the whole
 * script or none of it.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "app/Numbers.h"

namespace {

using Kind = ScriptCommand::Kind;
using Words = std::vector<std::string_view>;

// Cuts at each separator and adds what is left at the end, so there is at least one line, perhaps
// empty. "wait 2; tap 120 400;" gives "wait 2", " tap 120 400" and "". There is no quoting, so a
// shot's path cannot hold a semicolon.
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
    lines.push_back(current);
    return lines;
}

// The words are views into the line's own characters, so the line must outlive them. Runs of
// blanks count as one gap, and a blank line gives no words.
Words wordsOf(std::string_view line) {
    Words words;
    constexpr std::string_view kSpace = " \t\r";
    for (std::size_t at = line.find_first_not_of(kSpace); at != std::string_view::npos;) {
        // The last word has no blank after it: find_first_of then returns npos, which min brings
        // down to the line's length.
        const std::size_t end = std::min(line.find_first_of(kSpace, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(kSpace, end);
    }
    return words;
}

std::string quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// The problem with a command's words when there are not exactly `count` of them, or nothing.
std::string wrongCount(const Words& words, std::size_t count, const std::string& usage) {
    // Too few words get the plain usage, as there is no offending word to quote; too many get the
    // first extra one quoted.
    if (words.size() < count) return usage;
    if (words.size() > count) return usage + ", not also " + quoted(words[count]);
    return {};
}

// Each reader takes the words after the command's name and fills the command; it returns the
// problem, naming the offending word, or nothing when the words are good.
using Reader = std::string (*)(const Words& words, const ScriptArea& area, ScriptCommand& command);

std::string readWait(const Words& words, const ScriptArea&, ScriptCommand& command) {
    const std::string usage = "a wait is 0 to " + std::to_string(std::lround(kMaxScriptSeconds)) +
                              " seconds (a day), in decimal";
    // The count comes first in each reader, because the code after it indexes the words without
    // another check.
    if (std::string problem = wrongCount(words, 1, usage); !problem.empty()) return problem;
    const std::optional<double> seconds = parseDecimalNumber(words[0], 0.0, kMaxScriptSeconds);
    if (!seconds) return usage + ", not " + quoted(words[0]);
    command.seconds = *seconds;
    return {};
}

std::string readFrames(const Words& words, const ScriptArea&, ScriptCommand& command) {
    const std::string usage = "frames counts 0 to " + std::to_string(kMaxScriptFrames) +
                              " frames (a day), in decimal digits";
    if (std::string problem = wrongCount(words, 1, usage); !problem.empty()) return problem;
    const std::optional<std::uint64_t> frames =
        parseWholeNumber(words[0], 0, static_cast<std::uint64_t>(kMaxScriptFrames));
    if (!frames) return usage + ", not " + quoted(words[0]);
    // The largest count, 24 * 60 * 60 * 60 = 5184000, fits a 32-bit int, so the cast loses
    // nothing.
    command.frames = static_cast<int>(*frames);
    return {};
}

// Serves tap, down and up, which differ just in the kind set by parseScript. Both edges of the
// area are accepted: on an area 320 points wide, X may be 0 or 320 but not 320.5.
std::string readPoint(const Words& words, const ScriptArea& area, ScriptCommand& command) {
    char usage[160];
    std::snprintf(usage, sizeof usage, "give X 0 to %g and Y 0 to %g (design points on the visible area), in decimal",
                  static_cast<double>(area.widthPoints), static_cast<double>(area.heightPoints));
    if (std::string problem = wrongCount(words, 2, usage); !problem.empty()) return problem;
    const std::optional<double> x = parseDecimalNumber(words[0], 0.0, area.widthPoints);
    if (!x) return usage + std::string(", not ") + quoted(words[0]);
    const std::optional<double> y = parseDecimalNumber(words[1], 0.0, area.heightPoints);
    if (!y) return usage + std::string(", not ") + quoted(words[1]);
    command.point = engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
    return {};
}

std::string readNothing(const Words& words, const ScriptArea&, ScriptCommand&) {
    return wrongCount(words, 0, "it takes no word");
}

// The path is copied into the command because the words point into a line that is gone once
// parseScript returns. Whether the file can be written is not checked here.
std::string readShot(const Words& words, const ScriptArea&, ScriptCommand& command) {
    if (std::string problem = wrongCount(words, 1, "shot takes one PATH, without spaces"); !problem.empty())
        return problem;
    command.path = std::string(words[0]);
    return {};
}

struct Syntax {
    const char* name;
    Kind kind;
    Reader read;
};

// A new command is one row here and, where it takes words, one reader.
const Syntax kCommands[] = {
    {"wait", Kind::Wait, readWait},
    {"frames", Kind::Frames, readFrames},
    {"tap", Kind::Tap, readPoint},
    {"down", Kind::Down, readPoint},
    {"up", Kind::Up, readPoint},
    {"background", Kind::Background, readNothing},
    {"foreground", Kind::Foreground, readNothing},
    {"shot", Kind::Shot, readShot},
};

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& script, const ScriptArea& area) {
    std::vector<ScriptCommand> commands;
    for (const std::string& line : scriptLines(script)) {
        Words words = wordsOf(line);
        if (words.empty())
            continue;
        const std::string_view name = words.front();
        words.erase(words.begin());
        ScriptCommand command;
        // Stands unless a table row matches, when the reader's answer replaces it. A name without
        // a row therefore ends in the same refusal as bad words.
        std::string problem = "unknown command";
        for (const Syntax& syntax : kCommands) {
            if (name != syntax.name)
                continue;
            command.kind = syntax.kind;
            problem = syntax.read(words, area, command);
            break;
        }
        if (!problem.empty()) {
            // The line has at least one word here, so both searches succeed. The set of blanks
            // must stay the same as in wordsOf for that to hold.
            const std::size_t first = line.find_first_not_of(" \t\r");
            const std::size_t last = line.find_last_not_of(" \t\r");
            const std::string shown = line.substr(first, last - first + 1);
            std::fprintf(stderr, "marovane: bad script command \"%s\": %s\n", shown.c_str(), problem.c_str());
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}
