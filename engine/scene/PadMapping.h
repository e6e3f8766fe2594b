// Turns game pad input into key events, the same on every platform: the d-pad, the shoulders and
// the left stick (with hysteresis, so a stick resting near its threshold does not chatter) are
// the arrow keys (left and right jump in the game), A is Enter, B is Escape (the way back) and
// Start is P (pause). Several pads each press on their own; a removed pad releases what it held.
// It knows nothing of SDL or the browser: the host names the pad and the control.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/scene/KeyInput.h"

namespace engine {

enum class PadButton : std::uint8_t {
    A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown, LeftShoulder, RightShoulder
};
enum class PadAxis : std::uint8_t { LeftX, LeftY };

class PadMapping {
public:
    // A stick counts as pushed from this share of its travel, and as let go below the lower one.
    static constexpr float kPushShare = 0.5f;
    static constexpr float kReleaseShare = 0.3f;

    using Sink = std::function<void(const KeyEvent&)>;
    explicit PadMapping(Sink sink) : m_sink(std::move(sink)) {}

    // pad: the host's small number for the pad (0, 1, ...), stable while it is plugged in.
    void button(int pad, PadButton button, bool down);
    // value: -1 (left, or up) to 1 (right, or down), as SDL and the browser's gamepads give it.
    void axis(int pad, PadAxis axis, float value);
    // The pad went away: every press it holds is released.
    void removed(int pad);

    // Script names: "a", "b", "start", "left", "right", "up", "down" (the d-pad), "lb", "rb";
    // axes "x" and "y" (the left stick).
    static std::optional<PadButton> buttonNamed(const std::string& name);
    static std::optional<PadAxis> axisNamed(const std::string& name);

private:
    void send(int pad, int control, Key key, bool down);

    Sink m_sink;
    std::map<int, std::set<int>> m_held;  // pad -> controls held down
};

}  // namespace engine
