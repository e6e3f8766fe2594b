/*
 * Turns SDL events into engine key events, with handleEvent as the entry for keyboard and pads
 * alike. Keyboard keys go straight to onKey, while pad buttons and the left stick go through the
 * pad mapping, whose callback ends in the same onKey. Device events open and close pads in a map
 * keyed by instance id, and input from an id that is not in the map is swallowed. startPads starts
 * the SDL support that those pad events come from.
 */
#include "engine/backends/desktop/DesktopKeyInput.h"

#include <SDL.h>

#include <optional>
#include <set>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Matches keycodes, which follow the keyboard layout, so A and D are the keys that type those
// letters, wherever they sit.
std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_p: return Key::P;
        case SDLK_m: return Key::M;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        default: return std::nullopt;
    }
}

std::optional<PadButton> padButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        default: return std::nullopt;
    }
}

}  // namespace

// The callback holds this and reads m_def at each call, so the object must stay at one address;
// the deleted copy operations see to that.
DesktopKeyInput::DesktopKeyInput(DesktopKeyInputDef def)
    : m_def(std::move(def)), m_mapping([this](const KeyEvent& event) {
          if (m_def.onKey) m_def.onKey(event);
      }) {}

DesktopKeyInput::~DesktopKeyInput() {
    // Controllers are closed before the subsystem they belong to is shut down.
    for (auto& [id, pad] : m_pads) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    m_pads.clear();
    if (m_padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopKeyInput::startPads() {
    // SDL counts subsystem starts, so a second call must not start it again: the destructor quits
    // once.
    if (m_padsStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ENGINE_LOGW("desktop: no game pads (%s); the keyboard still plays", SDL_GetError());
        return false;
    }
    m_padsStarted = true;
    return true;
}

void DesktopKeyInput::padAdded(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are left unopened.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        ENGINE_LOGW("desktop: cannot open game pad %d (%s)", deviceIndex, SDL_GetError());
        return;
    }
    // The device index is just a place in SDL's current list and shifts as pads come and go; the
    // instance id stays with the pad until it is unplugged.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (m_pads.count(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL counts each open
        return;
    }
    // Picks the smallest free number: with pads 0 and 2 open, the new one becomes 1, so a
    // replugged pad can get its old number back.
    std::set<int> taken;
    for (const auto& [other, pad] : m_pads) taken.insert(pad.number);
    int number = 0;
    while (taken.count(number)) ++number;
    m_pads[id] = Pad{controller, number};
    const char* name = SDL_GameControllerName(controller);
    ENGINE_LOGI("desktop: game pad %d plugged in (%s)", number, name ? name : "?");
}

void DesktopKeyInput::padRemoved(int instanceId) {
    const auto it = m_pads.find(instanceId);
    if (it == m_pads.end()) return;
    // The mapping hears of the removal while the entry still holds the number; after the erase
    // that number is free for the next pad.
    m_mapping.removed(it->second.number);
    ENGINE_LOGI("desktop: game pad %d unplugged", it->second.number);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    m_pads.erase(it);
}

bool DesktopKeyInput::handleEvent(const void* sdlEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode code = event.key.keysym.sym;
            const bool down = event.type == SDL_KEYDOWN;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            // Both press and release are consumed here, before the key lookup, so Alt+Enter does
            // not also arrive as Enter. Repeats are ignored, or holding the key would keep
            // flipping the mode.
            if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
                if (down && !event.key.repeat && m_def.onToggleFullscreen) m_def.onToggleFullscreen();
                return true;
            }
            if (event.key.repeat) return true;
            const std::optional<Key> key = keyOf(code);
            // An unmapped key returns false, which leaves the event to the caller.
            if (!key) return false;
            const KeyEvent out = keyboardEvent(*key, down, (event.key.keysym.mod & KMOD_SHIFT) != 0);
            if (m_def.onKey) m_def.onKey(out);
            return true;
        }
        // SDL gives a device index in which when a pad is added, but an instance id when it is
        // removed.
        case SDL_CONTROLLERDEVICEADDED: padAdded(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: padRemoved(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto it = m_pads.find(event.cbutton.which);
            const std::optional<PadButton> button = padButtonOf(event.cbutton.button);
            if (it != m_pads.end() && button)
                m_mapping.button(it->second.number, *button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto it = m_pads.find(event.caxis.which);
            if (it == m_pads.end()) return true;
            // SDL's axis runs from -32768 to 32767, so full left or up comes out a hair beyond -1.
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m_mapping.axis(it->second.number, PadAxis::LeftX, value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m_mapping.axis(it->second.number, PadAxis::LeftY, value);
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
