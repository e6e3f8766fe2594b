/*
 * Finds windows in an X display's tree, waits on the display's events, reads pixels and sends
 * made-up input. Both searches share one depth-first walk and differ only in the predicate they
 * hand it. waitFor relies on watchDisplay having been called on the same connection: without it no
 * new window wakes the wait, and only the periodic recheck is left. Callers install ignoreXErrors
 * first, so that a window vanishing between two calls shows up as a failed return, which the
 * functions here turn into 0, false or an empty result.
 */
#include "tests/desktop/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <functional>

namespace xprobe {

namespace {

// Stays -1 when the property is missing, has another type or is not a single value.
long windowPid(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands out format 32 data as an array of longs, even where a long has 64 bits, so
        // the value is read as an unsigned long and not as a 32-bit integer.
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

std::string windowName(Display* display, Window window) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(display, window, &name) && name) {
        text = name;
        XFree(name);
    }
    return text;
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The first viewable window below root, depth first, that matches.
Window findWindow(Display* display, Window root, const std::function<bool(Window)>& matches) {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that went away during the walk fails here and counts as having no match below it.
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        // A match that is not viewable does not end the search: its own children are still walked,
        // then its siblings.
        if (matches(children[i]) && viewable(display, children[i])) {
            found = children[i];
        } else {
            found = findWindow(display, children[i], matches);
        }
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

// Xlib's default handler ends the process on an error such as BadWindow. With this one the failing
// call just returns its failure value, which the callers test.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

Window findWindowOfProcess(Display* display, Window root, long pid) {
    return findWindow(display, root, [&](Window w) { return windowPid(display, w) == pid; });
}

Window findWindowNamed(Display* display, Window root, const std::string& name) {
    return findWindow(display, root, [&](Window w) { return windowName(display, w) == name; });
}

void watchDisplay(Display* display, Window root) {
    // CreateNotify arrives this way for direct children of root only; windows created deeper down
    // are found by waitFor's periodic recheck.
    XSelectInput(display, root, SubstructureNotifyMask | FocusChangeMask | PropertyChangeMask);
    XFlush(display);
}

void watch(Display* display, Window window) {
    XSelectInput(display, window, StructureNotifyMask | FocusChangeMask | PropertyChangeMask);
    XFlush(display);
}

bool waitFor(Display* display, Clock::time_point deadline, const std::function<bool()>& done) {
    for (;;) {
        // Drain what came, and watch every new window: its title and process id may come later.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) watch(display, event.xcreatewindow.window);
        }
        // Tested before the deadline, so done() runs at least once even when the deadline has
        // already passed.
        if (done()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Sleeps until the connection has data, at most 500 ms. The cap also matters because calls
        // inside done() may read events into Xlib's own queue, where poll cannot see them.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(std::min<long long>(left, 500)));
    }
}

bool holdsFocus(Display* display, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Climbs from the focused window towards the root, so focus on a nested child counts for the
    // window above it. No focus (0) and PointerRoot are not windows to climb from.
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

Area areaOnScreen(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    Window child = 0;
    Area area;
    // Translates the window's own origin, because the attributes' x and y are relative to the
    // parent, which may be a window manager's frame.
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &area.x, &area.y, &child)) return {};
    area.width = attributes.width;
    area.height = attributes.height;
    return area;
}

std::vector<std::uint8_t> capture(Display* display, Window window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    // Set before the image is read, so the size can be filled in although the result is empty.
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::uint8_t* out =
                &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            // Masks out the channel and shifts it down by the mask's trailing zeros: with red_mask
            // 0xff0000 the shift is 16, and pixel 0x204060 gives red 0x20.
            out[0] = static_cast<std::uint8_t>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            out[1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            out[2] = static_cast<std::uint8_t>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return rgba;
}

namespace {

void sendButton(Display* display, Window window, int x, int y, int type) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    const Area area = areaOnScreen(display, window);
    event.xbutton.x_root = area.x + x;
    event.xbutton.y_root = area.y + y;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    // The state field tells which buttons were down just before the event: none for the press, the
    // first button for the release.
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display);
}

}  // namespace

void click(Display* display, Window window, int x, int y) {
    // The pointer moves first, so that it already stands at the spot when the press arrives.
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XFlush(display);
    sendButton(display, window, x, y, ButtonPress);
    sendButton(display, window, x, y, ButtonRelease);
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask and no propagation the message goes to the client that created the
    // window, which decides itself whether to close.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace xprobe
