// Runs the engine in a desktop window: the application's surface attributes and start handler,
// then a resizable window with the view's title and size, frames paced to 60 per second,
// mouse and touch-screen input as touch batches, keys and game pads as key events
// (DesktopKeyInput), F11 or Alt+Enter for full screen and back, minimise or loss of focus as the
// background handler and restore, regained focus or takeFocusBack as the foreground handler, in
// whatever order the display reports them (DesktopFocus). Closing the window, SIGINT or SIGTERM
// end the run.
//
// Surface: the window is sized so that its drawable has the asked-for pixels (on a HiDPI screen
// it is smaller in window units), and the view's pixels are the drawable's, so the design height
// follows the real pixels. With fitToUsableArea, the window is centred in the display's usable
// area, and one that the area cannot hold with its borders gets the largest surface of the same
// shape that fits (DesktopWindowFit). Resized or full screen, the window shows the view whole,
// scaled by one factor and centred between black bars (DesktopWindowFit's letterbox); input goes
// through DesktopInputMapping, the exact inverse of drawing.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct DesktopHostDef {
    int surfaceWidthPixels = 540;
    int surfaceHeightPixels = 960;
    // Shrink the surface, keeping its shape, when the window would not fit on the display whole.
    // The window is then shown before the start handler runs, as only a shown window has borders.
    bool fitToUsableArea = false;
    // Runs after the start handler (or in place of it when no application is registered),
    // before the first frame: a developer's chosen first scene, for example.
    std::function<void()> afterStart;
    // Draw the ad stand-ins' placeholders (see AdPlaceholders) with this font's "広告" mark.
    bool adPlaceholders = true;
    std::string adPlaceholderFontPath;
};

class DesktopHost {
public:
    explicit DesktopHost(DesktopHostDef def);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Returns the process exit code: 0 when the window was closed, 1 when no window could be made.
    int run();

    // From any thread: a window of the program's own that took the focus (the desktop share
    // window) has closed. The running host raises its window and takes the focus back, and the
    // game comes back from the background, as after a dialog on the phone, also where no window
    // manager hands the focus back; a loss of focus that the display reports only after the close
    // asks for the focus again instead. Does nothing while no host runs.
    static void takeFocusBack();

    // From any thread: the running host's window on the screen, its drawing area in window units
    // (x, y, width, height); false while no window is shown. A window of the program's own opens
    // centred over it.
    [[nodiscard]] static bool windowBounds(int bounds[4]);

private:
    DesktopHostDef m_def;
};

}  // namespace engine
