// The browser's keyboard in engine keys: KeyboardEvent.code (the physical key, whatever the
// layout) to Key, and which held keys a page that loses the keyboard must release. No browser
// call here, so that the mapping is checked without one.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/KeyInput.h"

namespace engine {

// The engine key of a KeyboardEvent.code ("ArrowLeft", "KeyA", "Enter", "NumpadEnter", "Space",
// "Escape", "Tab", "KeyP", "KeyM", "KeyD", ...), or nothing for a key the game does not use.
std::optional<Key> keyOfBrowserCode(std::string_view code);

// The keys held down, so that each press has its release even when the page loses the keyboard
// between the two (a hidden tab, a window switched away from).
class WebHeldKeys {
public:
    // False for a second press of a key already held (the browser's repeat) and a release of a
    // key not held: those are not passed on.
    bool press(Key key);
    bool release(Key key);
    // The keys still held, released: each to be passed on as a release.
    std::vector<Key> releaseAll();

private:
    std::vector<Key> m_held;
};

}  // namespace engine
