// What the desktop tests' X probes share: finding a window by its process or its title, where
// it stands, who holds the focus, reading its pixels, clicking it, asking it to close as a window
// manager's close button does, and waiting on the display's events for a condition. Errors of
// calls on windows that went away in the meantime are ignored (see ignoreXErrors).
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xprobe {

using Clock = std::chrono::steady_clock;

// An X error handler that ignores every error: a window may go away between two calls.
int ignoreXErrors(Display* display, XErrorEvent* error);

// The first viewable window below root whose _NET_WM_PID is pid, or 0.
Window findWindowOfProcess(Display* display, Window root, long pid);
// The first viewable window below root whose title (WM_NAME) is name, or 0.
Window findWindowNamed(Display* display, Window root, const std::string& name);

// Asks for the events that tell of new windows, of a window's changes and of focus changes, on
// root and each window given to watch, so that waitFor wakes when the answer may have changed.
void watchDisplay(Display* display, Window root);
void watch(Display* display, Window window);

// Waits until done() holds, rechecking after each event of the display (and at least twice a
// second, for changes no event was asked for); false when the deadline passes first.
bool waitFor(Display* display, Clock::time_point deadline, const std::function<bool()>& done);

// Whether the input focus is on the window or one of its children.
bool holdsFocus(Display* display, Window window);

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// The window on the screen (root coordinates); all 0 when it is gone.
Area areaOnScreen(Display* display, Window window);

// The window's pixels as straight RGBA rows, top first, or empty when it cannot be read.
std::vector<std::uint8_t> capture(Display* display, Window window, int& width, int& height);

// Moves the pointer to (x, y) of the window, in its pixels from its top left corner, and sends it
// a press and release of the first button there.
void click(Display* display, Window window, int x, int y);

// Sends WM_DELETE_WINDOW, as a window manager's close button does.
void askToClose(Display* display, Window window);

}  // namespace xprobe
