// Follows the input focus of a program's window on an X display for the desktop tests: waits
// for the window of a process id and for the focus on it, clicks a point of it, waits for a
// window with a given title (a dialog the click opens), asks that window to close as a window
// manager's close button does, and waits for the focus to come back to the program's window.
//
//   XFocusProbe PID CLICK_X CLICK_Y DIALOG_TITLE TIMEOUT_SECONDS
//
// CLICK_X and CLICK_Y are in the window's pixels from its top left corner. The pointer is moved
// there for real and the button press and release are sent to the window.
// Exit codes: 0 the focus came back; 2 no window; 3 the dialog did not appear; 5 the focus did
// not come back; 4 bad arguments or no display. Polls with a deadline; never a fixed sleep.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/desktop/XWindows.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls until `done` holds or the deadline passes.
bool waitFor(Clock::time_point deadline, const std::function<bool()>& done) {
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Whether the focus is on the window or one of its children.
bool holdsFocus(Display* display, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus != 0 && focus != PointerRoot) {
        if (focus == window) return true;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        focus = parent;
    }
    return false;
}

void sendButton(Display* display, Window window, int x, int y, int type) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: XFocusProbe PID CLICK_X CLICK_Y DIALOG_TITLE TIMEOUT_SECONDS\n");
        return 4;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const int clickX = std::atoi(argv[2]);
    const int clickY = std::atoi(argv[3]);
    const std::string dialogTitle = argv[4];
    const auto deadline = Clock::now() + std::chrono::seconds(std::strtol(argv[5], nullptr, 10));

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 4;
    }
    XSetErrorHandler(xprobe::ignoreXErrors);
    const Window root = DefaultRootWindow(display);
    auto finish = [&](int code) {
        XCloseDisplay(display);
        return code;
    };

    Window window = 0;
    if (!waitFor(deadline, [&] { return (window = xprobe::findWindowOfProcess(display, root, pid)) != 0; })) {
        std::fprintf(stderr, "no window of process %ld\n", pid);
        return finish(2);
    }
    if (!waitFor(deadline, [&] { return holdsFocus(display, window); })) {
        std::fprintf(stderr, "the window never had the focus\n");
        return finish(5);
    }
    std::printf("the window has the focus\n");

    // The click may come before the program's first scene is ready for it: repeat it until the
    // dialog opens.
    Window dialog = 0;
    const bool opened = waitFor(deadline, [&] {
        XWarpPointer(display, None, window, 0, 0, 0, 0, clickX, clickY);
        XFlush(display);
        sendButton(display, window, clickX, clickY, ButtonPress);
        sendButton(display, window, clickX, clickY, ButtonRelease);
        const auto patience = Clock::now() + std::chrono::seconds(5);
        return waitFor(std::min(patience, deadline),
                       [&] { return (dialog = xprobe::findWindowNamed(display, root, dialogTitle)) != 0; });
    });
    if (!opened) {
        std::fprintf(stderr, "no window \"%s\" appeared\n", dialogTitle.c_str());
        return finish(3);
    }
    std::printf("\"%s\" opened; the focus is %s\n", dialogTitle.c_str(),
                holdsFocus(display, window) ? "still on the window" : "elsewhere");

    xprobe::askToClose(display, dialog);
    if (!waitFor(deadline, [&] { return holdsFocus(display, window); })) {
        std::fprintf(stderr, "the focus did not come back after \"%s\" closed\n", dialogTitle.c_str());
        return finish(5);
    }
    std::printf("\"%s\" closed; the focus is back on the window\n", dialogTitle.c_str());
    return finish(0);
}
