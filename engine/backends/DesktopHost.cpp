/*
 * Opens an SDL window for the engine and drives the Director from it until the window is closed.
 * run() first lets the application or the afterStart hook set up the scene and view, because the
 * window takes its title and size from that view. Each turn of the loop drains the pending events
 * into touches or background changes, steps one frame, then waits for the next deadline. Mouse and
 * finger positions go through one InputMapping, and the renderer is detached from the Director
 * before anything it uses is destroyed.
 */
#include "engine/backends/DesktopHost.h"

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/backends/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace engine {

namespace {

constexpr int kMouseTouchId = 0;

// Window coordinates (screen units) to design points through the view's pixels: the drawing
// maps view pixels onto the drawable with the same factors, so this is its exact inverse.
struct InputMapping {
    // View pixels per window unit: a view 1080 pixels wide in a window of 540 units gives 2, so a
    // click at x = 270 becomes view pixel 540.
    float viewPerWindowX = 1.0f;
    float viewPerWindowY = 1.0f;

    Vec2 toDesign(float windowX, float windowY) const {
        return Director::shared().viewToDesign(Vec2(windowX * viewPerWindowX, windowY * viewPerWindowY));
    }
};

// Folds repeated window events into one change of state. Minimising can bring both a minimise and
// a focus-loss event, and the flag lets only the first reach the application; the same holds for
// restore and focus gain.
class Backgrounding {
public:
    void enter() {
        if (m_inBackground) return;
        m_inBackground = true;
        if (Application* app = Application::instance()) {
            app->onBackground();
        } else {
            // With no application registered there is no handler to pause the game, so the
            // Director's loop is stopped directly; leave() starts it again.
            Director::shared().stopLoop();
        }
    }
    void leave() {
        if (!m_inBackground) return;
        m_inBackground = false;
        if (Application* app = Application::instance()) {
            app->onForeground();
        } else {
            Director::shared().startLoop();
        }
    }

private:
    bool m_inBackground = false;
};

}  // namespace

DesktopHost::DesktopHost(DesktopHostDef def) : m_def(std::move(def)) {}
DesktopHost::~DesktopHost() = default;

int DesktopHost::run() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOGE("desktop: cannot start video (%s)", SDL_GetError());
        return 1;
    }
    // Both hints are off so that SDL does not repeat a mouse press as a finger event or a finger
    // as a mouse event, which would queue one press as two touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    Director& director = Director::shared();
    // Set before the start handler and the fallback view below, so the default is in place
    // wherever the view gets created.
    View::setDefaultSurfaceSize(m_def.surfaceWidthPixels, m_def.surfaceHeightPixels);
    if (Application* app = Application::instance()) {
        app->surfaceAttributes();
        app->onStart();
    }
    // The code below reads the view's title and size, so one must exist even when the start
    // handler set none.
    if (!director.hasView()) {
        RefPtr<View> view(View::create("marovane"));
        director.setView(view.get());
    }
    if (m_def.afterStart) m_def.afterStart();

    View* view = director.view();
    SDL_Window* window = SDL_CreateWindow(view->title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          view->surfaceWidthPixels(), view->surfaceHeightPixels(),
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        ENGINE_LOGE("desktop: cannot open a window (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Machines without a usable GPU driver still run, through SDL's software renderer.
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        ENGINE_LOGE("desktop: cannot create a renderer (%s)", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }

    // The drawing works in the view's pixels; on a HiDPI screen the drawable has more, and the
    // renderer scales by the same factor in both directions.
    int drawableW = 0;
    int drawableH = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &drawableW, &drawableH);
    // A view 540 pixels wide on a drawable of 1080 gives a scale of 2. Drawing code can then keep
    // to view pixels.
    SDL_RenderSetScale(sdlRenderer, static_cast<float>(drawableW) / static_cast<float>(view->surfaceWidthPixels()),
                       static_cast<float>(drawableH) / static_cast<float>(view->surfaceHeightPixels()));
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    InputMapping mapping;
    mapping.viewPerWindowX = static_cast<float>(view->surfaceWidthPixels()) / static_cast<float>(windowW);
    mapping.viewPerWindowY = static_cast<float>(view->surfaceHeightPixels()) / static_cast<float>(windowH);

    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createForSdlRenderer(sdlRenderer);
    director.setRenderer(renderer.get());

    Backgrounding backgrounding;
    bool mouseDown = false;
    bool running = true;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    // Counter ticks per frame, read once before the loop: at 1,000,000,000 ticks a second and an
    // interval of 1/60 s this is 16,666,666.
    const auto frameTicks = static_cast<Uint64>(static_cast<double>(frequency) * director.frameInterval());
    Uint64 nextFrame = SDL_GetPerformanceCounter();

    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown = true;
                        director.queueTouches(TouchPhase::Began,
                                              {{kMouseTouchId, mapping.toDesign(event.button.x, event.button.y)}});
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Motion counts only while the left button is held, so a Moved batch always
                    // follows a Began for the mouse touch.
                    if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                        director.queueTouches(TouchPhase::Moved,
                                              {{kMouseTouchId, mapping.toDesign(event.motion.x, event.motion.y)}});
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        director.queueTouches(TouchPhase::Ended,
                                              {{kMouseTouchId, mapping.toDesign(event.button.x, event.button.y)}});
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions are fractions of the window.
                    const Vec2 p = mapping.toDesign(event.tfinger.x * static_cast<float>(windowW),
                                                    event.tfinger.y * static_cast<float>(windowH));
                    const TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                             : event.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                                            : TouchPhase::Moved;
                    // The added 1 keeps finger ids clear of the mouse's id 0: finger 0 becomes
                    // touch 1 and finger 7 becomes touch 8.
                    director.queueTouches(phase, {{static_cast<int>(event.tfinger.fingerId % 100000) + 1, p}});
                    break;
                }
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            backgrounding.enter();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            backgrounding.leave();
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
        }
        // Events queued behind the quit are still drained, but no further frame is stepped.
        if (!running) break;

        director.stepFrame();

        // Never faster than the frame interval; a late frame delays the game instead of skipping time.
        const Uint64 now = SDL_GetPerformanceCounter();
        // The deadline advances from the previous deadline, not from the present time, so small
        // wake-up delays do not add up over many frames.
        nextFrame += frameTicks;
        if (now < nextFrame) {
            // The division rounds down to whole milliseconds: with 16.6 ms left it sleeps 16, and
            // the loop below spins through the rest for an exact start.
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / frequency));
            while (SDL_GetPerformanceCounter() < nextFrame) {
            }
        } else {
            // After a late frame the schedule restarts from now. A stall of 100 ms is therefore
            // not followed by a burst of quick frames to catch up.
            nextFrame = now;
        }
    }

    // Teardown runs in reverse order of creation: the Director lets go of the renderer first, and
    // the SdlRenderer destroys its textures while the SDL renderer that made them still exists.
    director.setRenderer(nullptr);
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace engine
