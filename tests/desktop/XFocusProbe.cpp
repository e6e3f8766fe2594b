// Follows the input focus of a program's window on an X display for the desktop tests: waits
// for the window of a process id and for the focus on it, clicks a point of it once, waits for a
// window with a given title (a dialog the click opens), checks that the dialog stands centred
// over the program's window and leaves it visible around it, closes the dialog, and waits for the
// focus to come back to the program's window.
//
//   XFocusProbe PID CLICK_X CLICK_Y DIALOG_TITLE TIMEOUT_SECONDS CLOSE [SCREEN.png]
//
// CLICK_X and CLICK_Y are in the window's pixels from its top left corner; the click comes once
// the window shows something, so the program must take it from its first frame on. CLOSE says how the dialog is
// closed: "wm" asks it to close as a window manager's close button does, once it holds the
// focus; "early" does so as soon as it is on the screen, before it may have taken the focus;
// "button" clicks its own close button, which spans its bottom edge, once it holds the focus.
// SCREEN.png: the whole screen, saved once the dialog shows its content.
// Exit codes: 0 the focus came back; 2 no window (or it shows nothing); 3 the dialog did not appear; 5 the focus did
// not come back; 6 the dialog is not centred over the window or hides it; 4 bad arguments or no
// display. Every wait is on the display's events, with the one deadline.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "tests/desktop/XWindows.h"

namespace {

// The close button's height in the dialog: a click this far above its bottom edge hits it.
constexpr int kCloseButtonClickFromBottom = 12;

bool saveScreen(Display* display, Window root, const std::string& path) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels = xprobe::capture(display, root, width, height);
    if (pixels.empty()) return false;
    engine::RefPtr<engine::Image> shot(engine::Image::create());
    shot->setPixels(width, height, std::move(pixels));
    return shot->saveToFile(path, true);
}

// Centred over the window within two pixels on each axis (where the screen leaves room), and
// no larger than nine tenths of its width and four fifths of its height.
bool centredAndSmaller(const xprobe::Area& dialog, const xprobe::Area& window, const xprobe::Area& screen) {
    auto centredOn = [](int start, int size, int outerStart, int outerSize, int screenSize) {
        int expected = outerStart + (outerSize - size) / 2;
        expected = std::max(0, std::min(expected, screenSize - size));
        return std::abs(start - expected) <= 2;
    };
    return centredOn(dialog.x, dialog.width, window.x, window.width, screen.width) &&
           centredOn(dialog.y, dialog.height, window.y, window.height, screen.height) &&
           dialog.width * 10 <= window.width * 9 && dialog.height * 5 <= window.height * 4;
}

// Whether the window shows something: a tenth of its pixels differ from its top left one (a
// window not yet painted is one colour).
bool painted(Display* display, Window window) {
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = xprobe::capture(display, window, width, height);
    if (pixels.size() < 4) return false;
    std::size_t different = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2]) ++different;
    }
    return different * 10 >= pixels.size() / 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: XFocusProbe PID CLICK_X CLICK_Y DIALOG_TITLE TIMEOUT_SECONDS wm|early|button [SCREEN.png]\n");
        return 4;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const int clickX = std::atoi(argv[2]);
    const int clickY = std::atoi(argv[3]);
    const std::string dialogTitle = argv[4];
    const auto deadline = xprobe::Clock::now() + std::chrono::seconds(std::strtol(argv[5], nullptr, 10));
    const std::string close = argv[6];
    const std::string screenPath = argc == 8 ? argv[7] : "";
    if (close != "wm" && close != "early" && close != "button") {
        std::fprintf(stderr, "CLOSE is wm, early or button, not %s\n", close.c_str());
        return 4;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 4;
    }
    XSetErrorHandler(xprobe::ignoreXErrors);
    const Window root = DefaultRootWindow(display);
    xprobe::watchDisplay(display, root);
    auto finish = [&](int code) {
        XCloseDisplay(display);
        engine::drainDeferredReleases();
        return code;
    };

    Window window = 0;
    if (!xprobe::waitFor(display, deadline,
                         [&] { return (window = xprobe::findWindowOfProcess(display, root, pid)) != 0; })) {
        std::fprintf(stderr, "no window of process %ld\n", pid);
        return finish(2);
    }
    xprobe::watch(display, window);
    if (!xprobe::waitFor(display, deadline, [&] { return xprobe::holdsFocus(display, window); })) {
        std::fprintf(stderr, "the window never had the focus\n");
        return finish(5);
    }
    if (!xprobe::waitFor(display, deadline, [&] { return painted(display, window); })) {
        std::fprintf(stderr, "the window shows nothing\n");
        return finish(2);
    }
    std::printf("the window has the focus and shows its scene\n");

    xprobe::click(display, window, clickX, clickY);
    Window dialog = 0;
    if (!xprobe::waitFor(display, deadline,
                         [&] { return (dialog = xprobe::findWindowNamed(display, root, dialogTitle)) != 0; })) {
        std::fprintf(stderr, "no window \"%s\" appeared\n", dialogTitle.c_str());
        return finish(3);
    }
    xprobe::watch(display, dialog);
    if (close == "early") {
        xprobe::askToClose(display, dialog);
        std::printf("\"%s\" opened and was asked to close at once\n", dialogTitle.c_str());
    } else {
        if (!xprobe::waitFor(display, deadline, [&] { return xprobe::holdsFocus(display, dialog); })) {
            std::fprintf(stderr, "\"%s\" never took the focus\n", dialogTitle.c_str());
            return finish(5);
        }
        if (!xprobe::waitFor(display, deadline, [&] { return painted(display, dialog); })) {
            std::fprintf(stderr, "\"%s\" shows nothing\n", dialogTitle.c_str());
            return finish(3);
        }
        const xprobe::Area screen = xprobe::areaOnScreen(display, root);
        const xprobe::Area game = xprobe::areaOnScreen(display, window);
        const xprobe::Area shown = xprobe::areaOnScreen(display, dialog);
        std::printf("\"%s\" took the focus: %dx%d at %d,%d over the window's %dx%d at %d,%d\n", dialogTitle.c_str(),
                    shown.width, shown.height, shown.x, shown.y, game.width, game.height, game.x, game.y);
        if (!screenPath.empty() && !saveScreen(display, root, screenPath)) {
            std::fprintf(stderr, "cannot save %s\n", screenPath.c_str());
        }
        if (!centredAndSmaller(shown, game, screen)) {
            std::fprintf(stderr, "\"%s\" is not centred over the window or hides it\n", dialogTitle.c_str());
            xprobe::askToClose(display, dialog);
            return finish(6);
        }
        if (close == "wm") {
            xprobe::askToClose(display, dialog);
        } else {
            xprobe::click(display, dialog, shown.width / 2, shown.height - kCloseButtonClickFromBottom);
        }
    }
    if (!xprobe::waitFor(display, deadline, [&] { return xprobe::findWindowNamed(display, root, dialogTitle) == 0; })) {
        std::fprintf(stderr, "\"%s\" did not close\n", dialogTitle.c_str());
        return finish(5);
    }
    if (!xprobe::waitFor(display, deadline, [&] { return xprobe::holdsFocus(display, window); })) {
        std::fprintf(stderr, "the focus did not come back after \"%s\" closed\n", dialogTitle.c_str());
        return finish(5);
    }
    std::printf("\"%s\" closed; the focus is back on the window\n", dialogTitle.c_str());
    return finish(0);
}
