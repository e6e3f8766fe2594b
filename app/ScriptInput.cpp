/*
 * Handles the script commands that imitate a keyboard or a game pad, in two separate steps.
 * readScriptInput checks the words and fills a ScriptInput without sending anything;
 * ScriptInputPlayer::play later turns that into events. Keyboard input goes straight to the sink,
 * while pad input passes through the pad mapping, whose key events come back through keyEvent to
 * the same sink.
 */
#include "app/ScriptInput.h"

#include <cstdint>

#include "app/Numbers.h"

namespace {

constexpr int kMaxPads = 16;

}  // namespace

bool isScriptInputCommand(std::string_view name) {
    return name == "key" || name == "keydown" || name == "keyup" || name == "pad" || name == "paddown" ||
           name == "padup" || name == "padaxis" || name == "padremove";
}

// Expects a name that isScriptInputCommand accepts: any other would fall through to the pad
// branches and end as PadUp. Pass a fresh input, since shift is set here but not cleared, and
// ignore it when a problem is returned, as it may be partly filled.
std::string readScriptInput(std::string_view name, const std::vector<std::string_view>& words, ScriptInput& input) {
    using Kind = ScriptInput::Kind;
    const auto quoted = [](std::string_view word) { return "\"" + std::string(word) + "\""; };
    const auto exactly = [&](std::size_t count, const std::string& usage) -> std::string {
        if (words.size() < count) return usage;
        if (words.size() > count) return usage + ", not also " + quoted(words[count]);
        return {};
    };
    if (name == "key" || name == "keydown" || name == "keyup") {
        const std::string usage = "give a key: left, right, up, down, a, d, p, m, tab, shift+tab, enter, space or escape";
        if (std::string problem = exactly(1, usage); !problem.empty()) return problem;
        input.kind = name == "key" ? Kind::Key : name == "keydown" ? Kind::KeyDown : Kind::KeyUp;
        std::string word(words[0]);
        // The prefix is taken off before the lookup, so "shift+tab" becomes shift with the key
        // named "tab". A refusal still quotes the word as it was written.
        if (word.rfind("shift+", 0) == 0) {
            input.shift = true;
            word = word.substr(6);
        }
        const std::optional<engine::Key> key = engine::keyNamed(word);
        if (!key) return usage + ", not " + quoted(words[0]);
        input.key = *key;
        return {};
    }
    const std::string padUsage = "give a pad number 0 to " + std::to_string(kMaxPads - 1);
    if (words.empty()) return padUsage;
    // The number is read before the name is told apart, as every pad command starts with it.
    const std::optional<std::uint64_t> pad = parseWholeNumber(words[0], 0, kMaxPads - 1);
    if (!pad) return padUsage + ", not " + quoted(words[0]);
    input.pad = static_cast<int>(*pad);
    if (name == "padremove") {
        input.kind = Kind::PadRemove;
        // The empty case was refused above, so this catches extra words.
        return exactly(1, "padremove takes a pad number");
    }
    if (name == "padaxis") {
        const std::string usage = "give the pad, the axis x or y and a position -1 to 1, in decimal";
        if (std::string problem = exactly(3, usage); !problem.empty()) return problem;
        input.kind = Kind::PadAxis;
        const std::optional<engine::PadAxis> axis = engine::PadMapping::axisNamed(std::string(words[1]));
        if (!axis) return usage + ", not " + quoted(words[1]);
        std::string_view position = words[2];
        // parseDecimalNumber refuses signs, so one minus is taken off here and put back after the
        // range check: "-0.5" is read as 0.5 and stored as -0.5. "--0.5" and a lone "-" still
        // fail, and so does "+1".
        const bool negative = !position.empty() && position.front() == '-';
        if (negative) position.remove_prefix(1);
        const std::optional<double> value = parseDecimalNumber(position, 0.0, 1.0);
        if (!value) return usage + ", not " + quoted(words[2]);
        input.axis = *axis;
        input.value = static_cast<float>(negative ? -*value : *value);
        return {};
    }
    const std::string usage = "give the pad and a button: a, b, start, left, right, up, down, lb or rb";
    if (std::string problem = exactly(2, usage); !problem.empty()) return problem;
    input.kind = name == "pad" ? Kind::Pad : name == "paddown" ? Kind::PadDown : Kind::PadUp;
    const std::optional<engine::PadButton> button = engine::PadMapping::buttonNamed(std::string(words[1]));
    if (!button) return usage + ", not " + quoted(words[1]);
    input.button = *button;
    return {};
}

// The callback given to the pad mapping captures this player's address, so the player has to stay
// where it was built for as long as the mapping may call it.
ScriptInputPlayer::ScriptInputPlayer(KeySink sink)
    : m_sink(std::move(sink)), m_pads([this](const engine::KeyEvent& event) { keyEvent(event); }) {}

void ScriptInputPlayer::keyEvent(const engine::KeyEvent& event) { m_sink(event); }

void ScriptInputPlayer::play(const ScriptInput& input) {
    using Kind = ScriptInput::Kind;
    // Built for every kind, but the pad cases do not use it. The key cases reuse it with down
    // changed, so a press and its release carry the same key and shift.
    engine::KeyEvent event = engine::keyboardEvent(input.key, true, input.shift);
    switch (input.kind) {
        case Kind::Key:
            keyEvent(event);
            event.down = false;
            keyEvent(event);
            break;
        case Kind::KeyDown: keyEvent(event); break;
        case Kind::KeyUp:
            event.down = false;
            keyEvent(event);
            break;
        case Kind::Pad:
            // A full press is two calls in this order. PadDown and PadUp send one half each, so a
            // script can let time pass between them.
            m_pads.button(input.pad, input.button, true);
            m_pads.button(input.pad, input.button, false);
            break;
        case Kind::PadDown: m_pads.button(input.pad, input.button, true); break;
        case Kind::PadUp: m_pads.button(input.pad, input.button, false); break;
        case Kind::PadAxis: m_pads.axis(input.pad, input.axis, input.value); break;
        case Kind::PadRemove: m_pads.removed(input.pad); break;
    }
}
