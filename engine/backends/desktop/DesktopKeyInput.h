// The desktop's keys and game pads, as engine key events: the keyboard's arrows, A, D, P, M,
// Tab, Enter (also the keypad's), Space and Escape without repeats, and SDL's game controllers,
// plugged in before the run or during it, through PadMapping. F11 and Alt+Enter ask the host to
// switch full screen and reach the game as nothing. It owns the controllers it opened; it never
// touches the window or the director.
#pragma once

#include <functional>
#include <map>

#include "engine/scene/KeyInput.h"
#include "engine/scene/PadMapping.h"

namespace engine {

struct DesktopKeyInputDef {
    std::function<void(const KeyEvent&)> onKey;
    std::function<void()> onToggleFullscreen;
};

class DesktopKeyInput {
public:
    explicit DesktopKeyInput(DesktopKeyInputDef def);
    ~DesktopKeyInput();
    DesktopKeyInput(const DesktopKeyInput&) = delete;
    DesktopKeyInput& operator=(const DesktopKeyInput&) = delete;

    // Starts SDL's game controller support (the pads already plugged in then arrive as added
    // devices); false, with a log line, when it cannot start: the keyboard still works.
    bool startPads();
    // One SDL event (an SDL_Event*, kept untyped here): true when it was a key or pad event.
    bool handleEvent(const void* sdlEvent);
    // Pads open now.
    int padCount() const { return static_cast<int>(m_pads.size()); }

private:
    void padAdded(int deviceIndex);
    void padRemoved(int instanceId);

    DesktopKeyInputDef m_def;
    PadMapping m_mapping;
    struct Pad {
        void* controller = nullptr;  // SDL_GameController*
        int number = 0;              // PadMapping's pad, the smallest free one
    };
    std::map<int, Pad> m_pads;  // by SDL's joystick instance id
    bool m_padsStarted = false;
};

}  // namespace engine
