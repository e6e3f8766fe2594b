// Looks at a program's window on an X display for the desktop tests: waits for the window of a
// process id, waits until its content looks like a given reference picture, saves what it saw,
// then asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
//
//   XWindowProbe PID REFERENCE.png OUT.png TIMEOUT_SECONDS [--leave-open]
//
// Exit codes: 0 seen and asked to close; 2 no window; 3 the window never looked like the reference;
// 4 bad arguments or no display. Polls with a deadline; never a fixed sleep.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "tests/desktop/XWindows.h"

namespace {

using Clock = xprobe::Clock;

// Share of pixels within this distance per channel of the reference that counts as "the scene".
constexpr int kChannelTolerance = 40;
constexpr double kSimilarShare = 0.85;

double similarShare(const std::vector<std::uint8_t>& seen, const engine::Image& reference) {
    const std::vector<std::uint8_t>& ref = reference.pixels();
    if (seen.size() != ref.size() || seen.empty()) return 0.0;
    std::size_t similar = 0;
    const std::size_t pixels = seen.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        bool close = true;
        for (int c = 0; c < 3; ++c) close = close && std::abs(int{seen[i * 4 + c]} - int{ref[i * 4 + c]}) <= kChannelTolerance;
        if (close) ++similar;
    }
    return static_cast<double>(similar) / static_cast<double>(pixels);
}

}  // namespace

int main(int argc, char** argv) {
    const bool leaveOpen = argc == 6 && std::string(argv[5]) == "--leave-open";
    if (argc != 5 && !leaveOpen) {
        std::fprintf(stderr, "usage: XWindowProbe PID REFERENCE.png OUT.png TIMEOUT_SECONDS [--leave-open]\n");
        return 4;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const std::string referencePath = argv[2];
    const std::string outPath = argv[3];
    const auto deadline = Clock::now() + std::chrono::seconds(std::strtol(argv[4], nullptr, 10));

    engine::RefPtr<engine::Image> reference(engine::Image::create());
    if (!reference->initWithImageFile(referencePath)) {
        std::fprintf(stderr, "cannot read %s\n", referencePath.c_str());
        return 4;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 4;
    }
    XSetErrorHandler(xprobe::ignoreXErrors);  // the window may go away between two calls

    const Window root = DefaultRootWindow(display);
    xprobe::watchDisplay(display, root);
    Window window = 0;
    if (!xprobe::waitFor(display, deadline,
                         [&] { return (window = xprobe::findWindowOfProcess(display, root, pid)) != 0; })) {
        std::fprintf(stderr, "no window of process %ld\n", pid);
        XCloseDisplay(display);
        return 2;
    }

    double best = 0.0;
    std::vector<std::uint8_t> bestPixels;
    int width = 0;
    int height = 0;
    while (Clock::now() < deadline) {
        std::vector<std::uint8_t> seen = xprobe::capture(display, window, width, height);
        const double share = similarShare(seen, *reference);
        if (share >= best) {
            best = share;
            bestPixels = std::move(seen);
        }
        if (best >= kSimilarShare) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::printf("window %dx%d, %.1f%% of its pixels match the reference\n", width, height, best * 100.0);
    if (!bestPixels.empty()) {
        engine::RefPtr<engine::Image> shot(engine::Image::create());
        shot->setPixels(width, height, std::move(bestPixels));
        if (!shot->saveToFile(outPath, true)) std::fprintf(stderr, "cannot save %s\n", outPath.c_str());
    }
    const int code = best < kSimilarShare ? 3 : 0;
    if (code == 0 && !leaveOpen) xprobe::askToClose(display, window);
    XCloseDisplay(display);
    reference.reset();
    engine::drainDeferredReleases();
    return code;
}
