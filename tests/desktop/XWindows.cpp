#include "tests/desktop/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <functional>

namespace xprobe {

namespace {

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
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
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

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

Window findWindowOfProcess(Display* display, Window root, long pid) {
    return findWindow(display, root, [&](Window w) { return windowPid(display, w) == pid; });
}

Window findWindowNamed(Display* display, Window root, const std::string& name) {
    return findWindow(display, root, [&](Window w) { return windowName(display, w) == name; });
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace xprobe
