// Decides when the desktop game goes to the background and comes back, from its window's focus,
// minimise and restore, and the close of a window of the program's own (the share window). It
// holds the decision only and never talks to a window, so every order of events can be checked
// without a display.
#pragma once

#include <functional>

namespace engine {

struct DesktopFocusDef {
    std::function<void()> enterBackground;
    std::function<void()> leaveBackground;
    // Raise the game's window and give it the input focus.
    std::function<void()> askForFocus;
};

class DesktopFocus {
public:
    explicit DesktopFocus(DesktopFocusDef def);

    void focusLost();
    void focusGained();
    void minimised();
    void restored();
    // A window of the program's own that took the focus has closed; windowMinimised: the game's
    // window is minimised now (its restore brings the game back instead).
    void ownWindowClosed(bool windowMinimised);

    bool inBackground() const { return m_inBackground; }

private:
    void enter();
    void leave();

    DesktopFocusDef m_def;
    bool m_inBackground = false;
    // The program's own window has closed and the game's window has asked for the focus, which
    // has not come yet. A loss reported in that time belongs to the closed window: it may have
    // taken the focus just before it closed, or the display may report that loss only after the
    // close, and without a window manager nothing would ever hand the focus back. Such a loss
    // asks for the focus again instead of sending the game to the background. It lasts until the
    // focus comes (or the window is minimised): where the closed window never took the focus, the
    // display reports no return, and the next loss asks for the focus once more.
    bool m_focusOwed = false;
};

}  // namespace engine
