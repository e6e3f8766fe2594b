/*
 * Button changes and stick readings both end in send(), which checks them against the pad's set of
 * held controls and passes only real changes to the sink. Stick directions sit in that set as
 * extra control numbers after the buttons. That lets removed() release buttons and stick
 * directions in one loop.
 */
#include "engine/scene/PadMapping.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Controls of one pad: its buttons, then the stick's four directions.
constexpr int kStickBase = 16;
// The stride between pads in KeyEvent::origin. Control numbers must stay below it, or two pads
// would share an origin: pad 1, control 17 gives the base plus 49.
constexpr int kControlsPerPad = 32;

// Several buttons may share a key. Their events still differ in origin, because send() builds that
// from the control and not from the key.
Key keyOf(PadButton button) {
    switch (button) {
        case PadButton::A: return Key::Enter;
        case PadButton::B: return Key::Escape;
        case PadButton::Start: return Key::P;
        case PadButton::DpadLeft:
        case PadButton::LeftShoulder: return Key::Left;
        case PadButton::DpadRight:
        case PadButton::RightShoulder: return Key::Right;
        case PadButton::DpadUp: return Key::Up;
        case PadButton::DpadDown: return Key::Down;
    }
    return Key::Enter;
}

}  // namespace

void PadMapping::send(int pad, int control, Key key, bool down) {
    std::set<int>& held = m_held[pad];
    if (down == (held.count(control) != 0)) return;  // no repeats, no release of what is not held
    if (down) {
        held.insert(control);
    } else {
        held.erase(control);
    }
    KeyEvent event;
    event.key = key;
    event.down = down;
    event.origin = kPadOriginBase + static_cast<std::uint32_t>(pad * kControlsPerPad + control);
    m_sink(event);
}

void PadMapping::button(int pad, PadButton button, bool down) {
    if (pad < 0) return;
    send(pad, static_cast<int>(button), keyOf(button), down);
}

// Between the two thresholds nothing changes: 0.6 presses Right, 0.4 keeps it held, 0.2 releases
// it. Repeated readings past a threshold are dropped in send().
void PadMapping::axis(int pad, PadAxis axis, float value) {
    if (pad < 0 || !std::isfinite(value)) return;
    // LeftX uses controls 16 and 17, LeftY 18 and 19.
    const int negative = kStickBase + (axis == PadAxis::LeftX ? 0 : 2);
    const int positive = negative + 1;
    const Key negativeKey = axis == PadAxis::LeftX ? Key::Left : Key::Up;
    const Key positiveKey = axis == PadAxis::LeftX ? Key::Right : Key::Down;
    const std::set<int>& held = m_held[pad];
    const bool negativeHeld = held.count(negative) != 0;
    const bool positiveHeld = held.count(positive) != 0;
    // Let go first, so that a flick from one side to the other is a release, then a press.
    if (negativeHeld && value > -kReleaseShare) send(pad, negative, negativeKey, false);
    if (positiveHeld && value < kReleaseShare) send(pad, positive, positiveKey, false);
    if (value <= -kPushShare) send(pad, negative, negativeKey, true);
    if (value >= kPushShare) send(pad, positive, positiveKey, true);
}

void PadMapping::removed(int pad) {
    const auto it = m_held.find(pad);
    if (it == m_held.end()) return;
    // Copied because send() erases from the set being walked.
    const std::vector<int> held(it->second.begin(), it->second.end());
    for (int control : held) {
        Key key;
        if (control >= kStickBase) {
            // The order must match the numbering in axis(): control 18 gives index 2, Up.
            const Key stick[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
            key = stick[control - kStickBase];
        } else {
            key = keyOf(static_cast<PadButton>(control));
        }
        send(pad, control, key, false);
    }
    m_held.erase(pad);
}

std::optional<PadButton> PadMapping::buttonNamed(const std::string& name) {
    if (name == "a") return PadButton::A;
    if (name == "b") return PadButton::B;
    if (name == "start") return PadButton::Start;
    if (name == "left") return PadButton::DpadLeft;
    if (name == "right") return PadButton::DpadRight;
    if (name == "up") return PadButton::DpadUp;
    if (name == "down") return PadButton::DpadDown;
    if (name == "lb") return PadButton::LeftShoulder;
    if (name == "rb") return PadButton::RightShoulder;
    return std::nullopt;
}

std::optional<PadAxis> PadMapping::axisNamed(const std::string& name) {
    if (name == "x") return PadAxis::LeftX;
    if (name == "y") return PadAxis::LeftY;
    return std::nullopt;
}

}  // namespace engine
