#include "app/ScriptInput.h"

#include <cmath>

#include "engine/ads/AdPlaceholders.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kMaxPads = 16;

}  // namespace

bool isScriptInputCommand(const std::string& name) {
    return name == "key" || name == "keydown" || name == "keyup" || name == "pad" || name == "paddown" ||
           name == "padup" || name == "padaxis" || name == "padremove";
}

std::optional<ScriptInput> parseScriptInput(const std::string& name, std::istream& in, std::string& problem) {
    using Kind = ScriptInput::Kind;
    ScriptInput input;
    std::string word;
    if (name == "key" || name == "keydown" || name == "keyup") {
        input.kind = name == "key" ? Kind::Key : name == "keydown" ? Kind::KeyDown : Kind::KeyUp;
        in >> word;
        if (word.rfind("shift+", 0) == 0) {
            input.shift = true;
            word = word.substr(6);
        }
        const std::optional<engine::Key> key = engine::keyNamed(word);
        if (!key) {
            problem = "give a key: left, right, up, down, a, d, p, m, tab, shift+tab, enter, space or escape";
            return std::nullopt;
        }
        input.key = *key;
        return input;
    }
    long pad = -1;
    if (!(in >> pad) || pad < 0 || pad >= kMaxPads) {
        problem = "give a pad number 0 to " + std::to_string(kMaxPads - 1);
        return std::nullopt;
    }
    input.pad = static_cast<int>(pad);
    if (name == "padremove") {
        input.kind = Kind::PadRemove;
        return input;
    }
    if (name == "padaxis") {
        input.kind = Kind::PadAxis;
        const std::optional<engine::PadAxis> axis = engine::PadMapping::axisNamed(in >> word ? word : "");
        if (!axis || !(in >> input.value) || !std::isfinite(input.value) || input.value < -1.0f ||
            input.value > 1.0f) {
            problem = "give the axis x or y and a position -1 to 1";
            return std::nullopt;
        }
        input.axis = *axis;
        return input;
    }
    input.kind = name == "pad" ? Kind::Pad : name == "paddown" ? Kind::PadDown : Kind::PadUp;
    const std::optional<engine::PadButton> button = engine::PadMapping::buttonNamed(in >> word ? word : "");
    if (!button) {
        problem = "give a pad button: a, b, start, left, right, up, down, lb or rb";
        return std::nullopt;
    }
    input.button = *button;
    return input;
}

ScriptInputPlayer::ScriptInputPlayer(engine::AdPlaceholders& ads)
    : m_ads(ads), m_pads([this](const engine::KeyEvent& event) { keyEvent(event); }) {}

void ScriptInputPlayer::keyEvent(const engine::KeyEvent& event) {
    if (m_ads.filterKey(event)) engine::Director::shared().queueKey(event);
}

void ScriptInputPlayer::play(const ScriptInput& input) {
    using Kind = ScriptInput::Kind;
    engine::KeyEvent event;
    event.key = input.key;
    event.shift = input.shift;
    event.origin = engine::originOfKey(input.key);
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
            m_pads.button(input.pad, input.button, true);
            m_pads.button(input.pad, input.button, false);
            break;
        case Kind::PadDown: m_pads.button(input.pad, input.button, true); break;
        case Kind::PadUp: m_pads.button(input.pad, input.button, false); break;
        case Kind::PadAxis: m_pads.axis(input.pad, input.axis, input.value); break;
        case Kind::PadRemove: m_pads.removed(input.pad); break;
    }
}
