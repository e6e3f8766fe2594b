/*
 * Translates keys to names and back through one table, so both directions agree; the two extra
 * spellings are accepted as input only.
 */
#include "engine/scene/KeyInput.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<Key, const char*>, 12> kNames{{
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::A, "a"},
    {Key::D, "d"},
    {Key::P, "p"},
    {Key::M, "m"},
    {Key::Tab, "tab"},
    {Key::Enter, "enter"},
    {Key::Space, "space"},
    {Key::Escape, "escape"},
}};

}  // namespace

// A key without a table entry yields "?", which keyNamed() does not accept back.
const char* keyName(Key key) {
    for (const auto& [k, name] : kNames)
        if (k == key) return name;
    return "?";
}

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<Key> keyNamed(const std::string& name) {
    if (name == "esc") return Key::Escape;
    if (name == "return") return Key::Enter;
    for (const auto& [k, known] : kNames)
        if (name == known) return k;
    return std::nullopt;
}

}  // namespace engine
