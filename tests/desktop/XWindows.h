// What the desktop tests' X probes share: finding a window by its process or its title, and
// asking a window to close as a window manager's close button does. Errors of calls on windows
// that went away in the meantime are ignored (see ignoreXErrors).
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace xprobe {

// An X error handler that ignores every error: a window may go away between two calls.
int ignoreXErrors(Display* display, XErrorEvent* error);

// The first viewable window below root whose _NET_WM_PID is pid, or 0.
Window findWindowOfProcess(Display* display, Window root, long pid);
// The first viewable window below root whose title (WM_NAME) is name, or 0.
Window findWindowNamed(Display* display, Window root, const std::string& name);

// Sends WM_DELETE_WINDOW, as a window manager's close button does.
void askToClose(Display* display, Window window);

}  // namespace xprobe
