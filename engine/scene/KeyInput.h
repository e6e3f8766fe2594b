// The platform-neutral key input: the keys the engine understands, one event per press or
// release, and the roles a screen gives its buttons. A host maps its own key codes (SDL
// scancodes, browser KeyboardEvent.code) and pad buttons to these; it never passes repeats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class Key : std::uint8_t { Left, Right, Up, Down, A, D, P, M, Tab, Enter, Space, Escape };

struct KeyEvent {
    Key key = Key::Enter;
    bool down = true;   // false: the release
    bool shift = false;  // Shift held (Shift+Tab goes back)
    // The physical key or pad button that made the event, unique within the host: a press and
    // its release carry the same origin, and two held keys that mean the same Key (the arrow and
    // A, two pads) are two presses. Hosts use originOfKey for the keyboard.
    std::uint32_t origin = 0;
};

// The keyboard's origin for a key; pads use origins from kPadOriginBase up.
constexpr std::uint32_t originOfKey(Key key) { return static_cast<std::uint32_t>(key); }
constexpr std::uint32_t kPadOriginBase = 1000;

// A press (down) or release of a keyboard key, with the keyboard's origin for it.
constexpr KeyEvent keyboardEvent(Key key, bool down, bool shift = false) {
    return KeyEvent{key, down, shift, originOfKey(key)};
}

// What a screen tells the keys about a node (Node::setKeyRoles). Buttons in menus can be
// focused and pressed without a role; the roles name the shortcuts and the pictures that are
// buttons to the player without being ImageButtons.
namespace KeyRole {
constexpr unsigned kBack = 1u << 0;       // Escape and a pad's B press it: the screen's way back
constexpr unsigned kPause = 1u << 1;      // P and a pad's Start press it
constexpr unsigned kSound = 1u << 2;      // M presses it: the sound switch
constexpr unsigned kTouchable = 1u << 3;  // a picture the screen answers touches on: focusable,
                                          // pressed by a touch at its centre
}  // namespace KeyRole

// Script and log names: "left", "right", "up", "down", "a", "d", "p", "m", "tab", "enter",
// "space", "escape" (also "esc", "return").
const char* keyName(Key key);
std::optional<Key> keyNamed(const std::string& name);

}  // namespace engine
