// One step of the full-screen and resizing test on an X display, on the window of a process id:
//
//   XScreenProbe PID key NAME...         presses and releases keys on the window, in order (X
//                                        keysym names: F11, Escape, Return, Tab, Left...)
//   XScreenProbe PID resize W H          asks for a new size of the window
//   XScreenProbe PID click X Y           a click at window pixel X, Y
//   XScreenProbe PID size W H TIMEOUT    waits until the window is W by H pixels
//   XScreenProbe PID looks REF.png VW VH TIMEOUT [OUT.png]
//                                        waits until the window shows a view of VW by VH pixels
//                                        letterboxed (scaled by one factor, centred, black bars)
//                                        that looks like REF.png, and that the bars are black
//
// Exit codes: 0 done; 2 no window; 3 not seen before the deadline; 4 bad arguments or no display.
// Polls with a deadline; never a fixed sleep.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "tests/desktop/XWindows.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChannelTolerance = 40;
constexpr double kSimilarShare = 0.85;
constexpr int kBarTolerance = 12;  // a bar pixel is black within this

struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool capture(Display* display, Window window, Capture& out) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    out.width = attributes.width;
    out.height = attributes.height;
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::uint8_t* p = &out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3];
            p[0] = static_cast<std::uint8_t>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            p[1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            p[2] = static_cast<std::uint8_t>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return true;
}

// Share of the reference's pixels that the letterboxed view matches, sampled at each reference
// pixel's centre; -1 when a bar is not black.
double looksLike(const Capture& seen, const engine::Image& reference, int viewW, int viewH) {
    const double scale = std::min(static_cast<double>(seen.width) / viewW, static_cast<double>(seen.height) / viewH);
    const double shownW = viewW * scale;
    const double shownH = viewH * scale;
    const double left = (seen.width - shownW) / 2.0;
    const double top = (seen.height - shownH) / 2.0;
    // The bars: sample a column or row in the middle of each.
    for (int y = 0; y < seen.height; y += 7) {
        for (int x = 0; x < seen.width; x += 7) {
            const bool inBar = x < left - 2 || x > left + shownW + 2 || y < top - 2 || y > top + shownH + 2;
            if (!inBar) continue;
            const std::uint8_t* p = seen.at(x, y);
            if (p[0] > kBarTolerance || p[1] > kBarTolerance || p[2] > kBarTolerance) return -1.0;
        }
    }
    const std::vector<std::uint8_t>& ref = reference.pixels();
    std::size_t similar = 0;
    std::size_t total = 0;
    for (int ry = 0; ry < reference.height(); ry += 2) {
        for (int rx = 0; rx < reference.width(); rx += 2) {
            const double vx = (rx + 0.5) * viewW / reference.width();
            const double vy = (ry + 0.5) * viewH / reference.height();
            const int sx = static_cast<int>(left + vx * scale);
            const int sy = static_cast<int>(top + vy * scale);
            if (sx < 0 || sy < 0 || sx >= seen.width || sy >= seen.height) continue;
            const std::uint8_t* p = seen.at(sx, sy);
            const std::uint8_t* r = &ref[(static_cast<std::size_t>(ry) * reference.width() + rx) * 4];
            bool close = true;
            for (int c = 0; c < 3; ++c) close = close && std::abs(int{p[c]} - int{r[c]}) <= kChannelTolerance;
            similar += close ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(similar) / static_cast<double>(total) : 0.0;
}

void savePpm(const Capture& seen, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", seen.width, seen.height);
    std::fwrite(seen.rgb.data(), 1, seen.rgb.size(), f);
    std::fclose(f);
}

// Presses and releases a key; the times step 5 ms a press and a release.
void sendKey(Display* display, Window window, const std::string& name, Time& time) {
    const KeySym sym = XStringToKeysym(name.c_str());
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = time;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, sym);
    event.xkey.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    event.xkey.time = time + 5;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
    XFlush(display);
    time += 10;
}

void sendClick(Display* display, Window window, int x, int y) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    for (int type : {ButtonPress, ButtonRelease}) {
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
    }
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: XScreenProbe PID key|resize|click|size|looks ...\n");
        return 4;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const std::string step = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 4;
    XSetErrorHandler(xprobe::ignoreXErrors);
    const Window root = DefaultRootWindow(display);
    Window window = 0;
    const auto findDeadline = Clock::now() + std::chrono::seconds(60);
    while (!(window = xprobe::findWindowOfProcess(display, root, pid)) && Clock::now() < findDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!window) {
        std::fprintf(stderr, "XScreenProbe: no window of process %ld\n", pid);
        return 2;
    }
    if (step == "key" && argc >= 4) {
        // Real, distinct times: SDL takes a release followed within 2 ms by a press of the same
        // key for the keyboard's auto-repeat, which would swallow the second of two Enters.
        Time time = static_cast<Time>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count() &
                                      0xffffffff);
        for (int i = 3; i < argc; ++i) sendKey(display, window, argv[i], time);
        return 0;
    }
    if (step == "resize" && argc == 5) {
        XResizeWindow(display, window, static_cast<unsigned>(std::atoi(argv[3])), static_cast<unsigned>(std::atoi(argv[4])));
        XFlush(display);
        return 0;
    }
    if (step == "click" && argc == 5) {
        sendClick(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
        return 0;
    }
    if (step == "size" && argc == 6) {
        const int w = std::atoi(argv[3]);
        const int h = std::atoi(argv[4]);
        const auto deadline = Clock::now() + std::chrono::seconds(std::atoi(argv[5]));
        XWindowAttributes a{};
        do {
            if (XGetWindowAttributes(display, window, &a) && a.width == w && a.height == h) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (Clock::now() < deadline);
        std::fprintf(stderr, "XScreenProbe: the window is %dx%d, not %dx%d\n", a.width, a.height, w, h);
        return 3;
    }
    if (step == "looks" && (argc == 7 || argc == 8)) {
        engine::RefPtr<engine::Image> reference(engine::Image::create());
        if (!reference->initWithImageFile(argv[3])) return 4;
        const int viewW = std::atoi(argv[4]);
        const int viewH = std::atoi(argv[5]);
        const auto deadline = Clock::now() + std::chrono::seconds(std::atoi(argv[6]));
        Capture seen;
        double share = 0.0;
        do {
            if (capture(display, window, seen)) {
                share = looksLike(seen, *reference, viewW, viewH);
                if (share >= kSimilarShare) {
                    std::printf("looks like %s: %.3f of the pixels, window %dx%d\n", argv[3], share, seen.width,
                                seen.height);
                    if (argc == 8) savePpm(seen, argv[7]);
                    return 0;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (Clock::now() < deadline);
        if (argc == 8) savePpm(seen, argv[7]);
        std::fprintf(stderr, "XScreenProbe: the window (%dx%d) never looked like %s (last %.3f; -1: bars not black)\n",
                     seen.width, seen.height, argv[3], share);
        return 3;
    }
    std::fprintf(stderr, "XScreenProbe: bad arguments\n");
    return 4;
}
