#include "engine/backends/desktop/DesktopHost.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/ads/AdPlaceholders.h"
#include "engine/backends/desktop/DesktopFocus.h"
#include "engine/backends/desktop/DesktopInputMapping.h"
#include "engine/backends/desktop/DesktopKeyInput.h"
#include "engine/backends/desktop/DesktopWindowFit.h"
#include "engine/backends/desktop/FramePacer.h"
#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/services/JavaVmHolder.h"

namespace engine {

namespace {

constexpr int kMouseTouchId = 0;

// The SDL event that takeFocusBack pushes; registered once, from whichever thread asks first.
Uint32 focusBackEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// The running window's drawing area on the screen, for windowBounds on other threads; empty
// while no window is shown.
std::mutex g_boundsMutex;
SDL_Rect g_bounds{0, 0, 0, 0};

void publishBounds(SDL_Window* window) {
    SDL_Rect bounds{0, 0, 0, 0};
    if (window) {
        SDL_GetWindowPosition(window, &bounds.x, &bounds.y);
        SDL_GetWindowSize(window, &bounds.w, &bounds.h);
    }
    const std::lock_guard<std::mutex> lock(g_boundsMutex);
    g_bounds = bounds;
}

// The window's parts, released in reverse order whatever way run() leaves.
struct WindowParts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~WindowParts() {
        publishBounds(nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        // SDL's video shutdown puts back the X error handler that it found at its start, over the
        // one that the Java VM's window toolkit installed afterwards; the toolkit's threads run on
        // until the process ends, and an X error that it expects to catch (a window gone) would
        // then end the process from one of them, in the middle of its exit. With a Java VM in the
        // process, video stays up until the end, as the toolkit does.
        if (JavaVmHolder::javaVm() == nullptr) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// Applies the application's surface attributes as GL attributes; they take effect when SDL
// makes a GL context for the window's renderer and are ignored by the other renderers.
void applySurfaceAttributes() {
    if (!View::hasSurfaceAttributes()) return;
    const SurfaceAttributes a = View::surfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

// Resizes the window so that its drawable has the given pixels where the screen allows it
// (a HiDPI screen has several pixels per window unit); returns the drawable's size.
void fitDrawable(SDL_Window* window, SDL_Renderer* renderer, int widthPixels, int heightPixels, int& drawableW,
                 int& drawableH) {
    SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH);
    if (drawableW == widthPixels && drawableH == heightPixels) return;
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (drawableW > 0 && drawableH > 0) {
        const double unitsPerPixelX = static_cast<double>(windowW) / drawableW;
        const double unitsPerPixelY = static_cast<double>(windowH) / drawableH;
        SDL_SetWindowSize(window, static_cast<int>(std::lround(widthPixels * unitsPerPixelX)),
                          static_cast<int>(std::lround(heightPixels * unitsPerPixelY)));
    }
    SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH);
}

// Shows the window to learn its borders (the window manager adds them when it maps the window),
// resizes it to the largest surface of the same shape that fits when the display's usable area
// cannot hold it whole, and centres it in that area. Returns the surface to ask for.
DesktopSurface fitToUsableArea(SDL_Window* window, SDL_Renderer* renderer, DesktopSurface asked) {
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        ENGINE_LOGW("desktop: the display's usable area is unknown (%s); the window keeps its size", SDL_GetError());
        return asked;
    }
    SDL_ShowWindow(window);
    SDL_PumpEvents();
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);  // all 0 for an undecorated window
    int windowW = 0;
    int windowH = 0;
    int drawableW = 0;
    int drawableH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH);
    const double pixelsPerUnit = windowH > 0 && drawableH > 0 ? static_cast<double>(drawableH) / windowH : 1.0;
    const DesktopSurface fit = fitSurfaceToUsableArea(DesktopWindowFitDef{
        asked.widthPixels, asked.heightPixels, usable.w, usable.h, top, left, bottom, right, pixelsPerUnit});
    if (fit != asked) {
        ENGINE_LOGI("desktop: the display's usable area of %dx%d cannot hold a %dx%d window with its borders; "
                    "%dx%d pixels, the same visible height",
                    usable.w, usable.h, asked.widthPixels, asked.heightPixels, fit.widthPixels, fit.heightPixels);
        fitDrawable(window, renderer, fit.widthPixels, fit.heightPixels, drawableW, drawableH);
        SDL_GetWindowSize(window, &windowW, &windowH);
    }
    // Centred in the usable area rather than on the whole display, so that no panel covers the
    // title bar. The position is the client area's: the borders lie around it.
    SDL_SetWindowPosition(window, usable.x + left + (usable.w - left - right - windowW) / 2,
                          usable.y + top + (usable.h - top - bottom - windowH) / 2);
    return fit;
}

// Draws the view into the window's drawable whatever its size (resized, full screen): scaled by
// one factor, centred, with black bars (the renderer clears the whole drawable each frame).
// Returns the mapping of pointer positions that inverts it.
DesktopInputMapping fitViewToWindow(SDL_Window* window, SDL_Renderer* renderer, int viewW, int viewH) {
    int drawableW = 0;
    int drawableH = 0;
    int windowW = 0;
    int windowH = 0;
    SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH);
    SDL_GetWindowSize(window, &windowW, &windowH);
    const DesktopLetterbox box = letterboxView(drawableW, drawableH, viewW, viewH);
    // The viewport is given in pixels at scale 1; the scale set afterwards applies inside it.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    if (box == DesktopLetterbox{}) {
        SDL_RenderSetViewport(renderer, nullptr);
    } else {
        const SDL_Rect port{box.offsetXPixels, box.offsetYPixels, drawableW - 2 * box.offsetXPixels,
                            drawableH - 2 * box.offsetYPixels};
        SDL_RenderSetViewport(renderer, &port);
        SDL_RenderSetScale(renderer, box.scale, box.scale);
    }
    return DesktopInputMapping(DesktopInputMappingDef{windowW, windowH, viewW, viewH, drawableW, drawableH});
}

// F11 and Alt+Enter: full screen at the desktop's own resolution, and back to the window.
void toggleFullscreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        ENGINE_LOGW("desktop: cannot switch full screen (%s)", SDL_GetError());
        return;
    }
    ENGINE_LOGI("desktop: full screen %s", full ? "off" : "on");
}

}  // namespace

bool DesktopHost::windowBounds(int bounds[4]) {
    const std::lock_guard<std::mutex> lock(g_boundsMutex);
    if (g_bounds.w <= 0 || g_bounds.h <= 0) return false;
    bounds[0] = g_bounds.x;
    bounds[1] = g_bounds.y;
    bounds[2] = g_bounds.w;
    bounds[3] = g_bounds.h;
    return true;
}

void DesktopHost::takeFocusBack() {
    SDL_Event event{};
    event.type = focusBackEvent();
    if (event.type != static_cast<Uint32>(-1)) SDL_PushEvent(&event);
}

DesktopHost::DesktopHost(DesktopHostDef def) : m_def(std::move(def)) {}
DesktopHost::~DesktopHost() = default;

int DesktopHost::run() {
    // Our own frame pacing decides the rate; a vsync'd present on a fast display must not
    // add its own wait on top of it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOGE("desktop: cannot start video (%s)", SDL_GetError());
        return 1;
    }
    WindowParts parts;

    Director& director = Director::shared();
    Application* app = Application::instance();
    if (app) app->surfaceAttributes();
    applySurfaceAttributes();

    // The window exists (hidden) before the start handler, so that the view it makes already
    // has the drawable's real pixels; it gets its title and is shown afterwards.
    parts.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_def.surfaceWidthPixels,
                                    m_def.surfaceHeightPixels,
                                    SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!parts.window) {
        ENGINE_LOGE("desktop: cannot open a window (%s)", SDL_GetError());
        return 1;
    }
    parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_ACCELERATED);
    if (!parts.renderer) parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_SOFTWARE);
    if (!parts.renderer) {
        ENGINE_LOGE("desktop: cannot create a renderer (%s)", SDL_GetError());
        return 1;
    }
    DesktopSurface surface{m_def.surfaceWidthPixels, m_def.surfaceHeightPixels};
    if (m_def.fitToUsableArea) surface = fitToUsableArea(parts.window, parts.renderer, surface);
    int drawableW = 0;
    int drawableH = 0;
    fitDrawable(parts.window, parts.renderer, surface.widthPixels, surface.heightPixels, drawableW, drawableH);
    if (drawableW <= 0 || drawableH <= 0) {
        ENGINE_LOGE("desktop: the window has no drawable pixels");
        return 1;
    }
    if (drawableW != surface.widthPixels || drawableH != surface.heightPixels) {
        ENGINE_LOGW("desktop: asked for %dx%d pixels, the screen gives %dx%d", surface.widthPixels,
                    surface.heightPixels, drawableW, drawableH);
    }
    View::setDefaultSurfaceSize(drawableW, drawableH);

    if (app) app->onStart();
    if (!director.hasView()) {
        RefPtr<View> view(View::create("marovane"));
        director.setView(view.get());
    }
    if (m_def.afterStart) m_def.afterStart();

    View* view = director.view();
    const int viewW = view->surfaceWidthPixels();
    const int viewH = view->surfaceHeightPixels();
    if (viewW != drawableW || viewH != drawableH) {
        // A start handler that chose its own surface size gets a window of that size.
        fitDrawable(parts.window, parts.renderer, viewW, viewH, drawableW, drawableH);
    }
    // Still different where the screen's pixels per unit do not divide it: the view is drawn
    // scaled into the drawable, as in a resized window.
    DesktopInputMapping mapping = fitViewToWindow(parts.window, parts.renderer, viewW, viewH);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(parts.renderer, &info);
    ENGINE_LOGI("desktop: %s renderer, %dx%d drawable pixels, view %dx%d", info.name ? info.name : "?", drawableW,
                drawableH, viewW, viewH);
    SDL_SetWindowTitle(parts.window, view->title().c_str());
    SDL_ShowWindow(parts.window);
    publishBounds(parts.window);


    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createForSdlRenderer(parts.renderer);
    std::unique_ptr<AdPlaceholders> ads;
    if (m_def.adPlaceholders) {
        ads = std::make_unique<AdPlaceholders>(AdPlaceholdersDef{renderer.get(), m_def.adPlaceholderFontPath});
        director.setRenderer(ads.get());
    } else {
        director.setRenderer(renderer.get());
    }
    auto queue = [&](TouchPhase phase, std::vector<TouchPoint> touches) {
        if (ads) touches = ads->filterTouches(phase, touches);
        if (!touches.empty()) director.queueTouches(phase, std::move(touches));
    };

    DesktopKeyInput keys(DesktopKeyInputDef{
        [&](const KeyEvent& event) {
            if (!ads || ads->filterKey(event)) director.queueKey(event);
        },
        [&] { toggleFullscreen(parts.window); }});
    keys.startPads();

    DesktopFocus focus(DesktopFocusDef{
        [app, &director] {
            if (app) {
                app->onBackground();
            } else {
                director.stopLoop();
            }
        },
        [app, &director] {
            if (app) {
                app->onForeground();
            } else {
                director.startLoop();
            }
        },
        [&parts] {
            SDL_RaiseWindow(parts.window);
            SDL_SetWindowInputFocus(parts.window);
        }});
    std::map<SDL_FingerID, int> fingerTouchIds;
    int nextFingerTouchId = 1;
    bool mouseDown = false;
    bool running = true;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 startTicks = SDL_GetPerformanceCounter();
    FramePacer pacer(frequency, director.frameInterval(), startTicks);
    std::uint64_t loops = 0;

    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == focusBackEvent()) {
                focus.ownWindowClosed((SDL_GetWindowFlags(parts.window) & SDL_WINDOW_MINIMIZED) != 0);
                continue;
            }
            if (keys.handleEvent(&event)) continue;
            switch (event.type) {
                case SDL_QUIT:  // also SIGINT and SIGTERM, which SDL turns into this event
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                        !mouseDown) {
                        mouseDown = true;
                        queue(TouchPhase::Began,
                              {{kMouseTouchId, mapping.windowToDesign(static_cast<float>(event.button.x),
                                                                      static_cast<float>(event.button.y))}});
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                        queue(TouchPhase::Moved,
                              {{kMouseTouchId, mapping.windowToDesign(static_cast<float>(event.motion.x),
                                                                      static_cast<float>(event.motion.y))}});
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        queue(TouchPhase::Ended,
                              {{kMouseTouchId, mapping.windowToDesign(static_cast<float>(event.button.x),
                                                                      static_cast<float>(event.button.y))}});
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    const SDL_FingerID finger = event.tfinger.fingerId;
                    if (event.type == SDL_FINGERDOWN && fingerTouchIds.count(finger) == 0) {
                        fingerTouchIds[finger] = nextFingerTouchId++;
                    }
                    const auto found = fingerTouchIds.find(finger);
                    if (found == fingerTouchIds.end()) break;  // began before the window saw it
                    const TouchPoint point{found->second, mapping.fractionToDesign(event.tfinger.x, event.tfinger.y)};
                    if (event.type == SDL_FINGERDOWN) {
                        queue(TouchPhase::Began, {point});
                    } else if (event.type == SDL_FINGERMOTION) {
                        queue(TouchPhase::Moved, {point});
                    } else {
                        fingerTouchIds.erase(found);
                        queue(TouchPhase::Ended, {point});
                    }
                    break;
                }
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_CLOSE:
                            running = false;
                            break;
                        case SDL_WINDOWEVENT_MOVED:
                            publishBounds(parts.window);
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            publishBounds(parts.window);
                            mapping = fitViewToWindow(parts.window, parts.renderer, viewW, viewH);
                            ENGINE_LOGI("desktop: the window is %dx%d units now", event.window.data1,
                                        event.window.data2);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            focus.minimised();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            focus.focusLost();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            focus.restored();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            focus.focusGained();
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
        }
        if (!running) break;

        director.stepFrame();
        ++loops;

        // Never faster than the frame interval; a late frame delays the game instead of skipping time.
        const Uint64 now = SDL_GetPerformanceCounter();
        const Uint64 nextFrame = pacer.nextFrameStart(now);
        if (now < nextFrame) {
            // Sleep most of the wait, then yield until the tick, as sleeps overrun by a millisecond or so.
            const Uint64 waitMs = (nextFrame - now) * 1000 / frequency;
            if (waitMs > 1) SDL_Delay(static_cast<Uint32>(waitMs - 1));
            while (SDL_GetPerformanceCounter() < nextFrame) {
                SDL_Delay(0);
            }
        }
    }

    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - startTicks) / static_cast<double>(frequency);
    ENGINE_LOGI("desktop: %llu frames in %.2f s", static_cast<unsigned long long>(loops), seconds);
    director.setRenderer(nullptr);
    ads.reset();
    renderer.reset();
    return 0;
}

}  // namespace engine
