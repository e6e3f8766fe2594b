/*
 * Connects the browser page to the engine: it sizes the canvas, starts the application, turns page
 * events into touches and keys, and runs game frames from the browser's animation frames. The free
 * functions are the callbacks registered with Emscripten; each receives the WebHost as userData
 * and forwards to it. Input passes through the ad layer, when there is one, before it reaches the
 * Director, and drawing is routed through the same layer. The order in start matters: surface,
 * renderer, application, view, then callbacks and the loop, so no event arrives before there is a
 * view to map it to.
 */
#include "engine/backends/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/ads/AdPlaceholders.h"
#include "engine/backends/web/WebCanvasFit.h"
#include "engine/backends/web/WebFrameSchedule.h"
#include "engine/backends/web/WebGlRenderer.h"
#include "engine/backends/web/WebKeys.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/View.h"

EM_JS(double, marovane_web_viewport_width, (), { return window.innerWidth; });
EM_JS(double, marovane_web_viewport_height, (), { return window.innerHeight; });
// The canvas's place on the page in CSS pixels: left, top, width, height into out[0..3].
EM_JS(void, marovane_web_canvas_rect, (const char* selector, double* out), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

namespace engine {

namespace {

// Finger ids start at 1 and only count up, so the mouse's id never clashes with one.
constexpr int kMouseTouchId = 0;

// Touch and mouse state between events.
struct PageInput {
    // Browser identifiers may be reused or be large numbers, so each new press gets a fresh id of
    // ours and keeps it until it ends.
    std::map<long, int> touchIds;  // browser identifier -> our touch id
    int nextTouchId = 1;
    bool mouseDown = false;
};

// One instance for the whole page, shared by the touch and mouse callbacks, which have no state of
// their own.
PageInput& pageInput() {
    static PageInput input;
    return input;
}

// An event's page position (CSS pixels from the viewport's top left) in design points, through
// the canvas's place on the page and its surface pixels: the exact inverse of drawing.
Vec2 eventToDesign(const std::string& selector, double clientX, double clientY) {
    double rect[4] = {};
    marovane_web_canvas_rect(selector.c_str(), rect);
    const View* view = Director::shared().view();
    // Without a view, or with a canvas that has no area on the page, there is nothing to divide
    // by; the result is then the zero point.
    if (!view || rect[2] <= 0 || rect[3] <= 0) return {};
    // With the canvas starting at 100 CSS pixels, 400 wide and backed by 800 surface pixels, a
    // clientX of 200 gives (200 - 100) * 800 / 400 = 200 surface pixels.
    const double x = (clientX - rect[0]) * view->surfaceWidthPixels() / rect[2];
    const double y = (clientY - rect[1]) * view->surfaceHeightPixels() / rect[3];
    return Director::shared().viewToDesign(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

WebHost* hostOf(void* userData) { return static_cast<WebHost*>(userData); }

// Gathers the fingers that changed in one browser event into one batch with a single phase, as the
// event type applies to all of them.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    WebHost* host = hostOf(userData);
    if (!host->acceptsPageInput()) return EM_TRUE;
    PageInput& input = pageInput();
    TouchPhase phase = TouchPhase::Began;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) phase = TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = TouchPhase::Ended;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = TouchPhase::Cancelled;
    std::vector<TouchPoint> batch;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that are merely resting on the screen; those must not be
        // reported again.
        if (!touch.isChanged) continue;
        if (phase == TouchPhase::Began && input.touchIds.count(touch.identifier) == 0)
            input.touchIds[touch.identifier] = input.nextTouchId++;
        const auto found = input.touchIds.find(touch.identifier);
        if (found == input.touchIds.end()) continue;  // began before the page saw it
        batch.push_back({found->second, eventToDesign(host->canvasSelector(), touch.clientX, touch.clientY)});
        // Erased only after the touch is in the batch, because the id is read through this
        // iterator.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) input.touchIds.erase(found);
    }
    if (!batch.empty()) host->queuePageTouches(phase, std::move(batch));
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
    WebHost* host = hostOf(userData);
    if (!host->acceptsPageInput()) return EM_TRUE;
    PageInput& input = pageInput();
    const Vec2 point = eventToDesign(host->canvasSelector(), event->clientX, event->clientY);
    // Moves and releases are heard on the whole window, so mouseDown tells a drag that began on
    // the canvas from one that did not. Only the left button counts, and a hovering mouse produces
    // no touches.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0 && !input.mouseDown) {
        input.mouseDown = true;
        host->queuePageTouches(TouchPhase::Began, {{kMouseTouchId, point}});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && input.mouseDown) {
        host->queuePageTouches(TouchPhase::Moved, {{kMouseTouchId, point}});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0 && input.mouseDown) {
        input.mouseDown = false;
        host->queuePageTouches(TouchPhase::Ended, {{kMouseTouchId, point}});
    }
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* userData) {
    WebHost* host = hostOf(userData);
    if (!host->acceptsPageInput()) return EM_FALSE;
    // Alt and Ctrl combinations stay the browser's (its own shortcuts); a key the game uses is
    // the game's, so that Space does not scroll the page and Tab does not leave the canvas.
    if (event->altKey || event->ctrlKey || event->metaKey) return EM_FALSE;
    // The result tells the browser whether to suppress its own action: only keys that pageKey
    // recognises are taken from it.
    return host->pageKey(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN, event->shiftKey != 0) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* userData) {
    hostOf(userData)->onViewportChanged();
    return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* userData) {
    hostOf(userData)->onViewportChanged();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    hostOf(userData)->onVisibilityChanged(event->hidden != 0);
    return EM_FALSE;
}

void animationFrame(void* userData) { hostOf(userData)->onAnimationFrame(); }

}  // namespace

WebHost::WebHost(WebHostDef def) : m_def(std::move(def)) {}

// The loop is cancelled first, as its callback holds this object's address. The Director lets go
// of the renderer here, while the members it points to are still alive; they are destroyed after
// this body.
WebHost::~WebHost() {
    emscripten_cancel_main_loop();
    Director::shared().setRenderer(nullptr);
}

// Sizes the canvas and its place on the page. The first call may choose the visible height; later
// calls keep it and replace the Director's view only when the pixel size has changed.
void WebHost::applySurface(bool first) {
    const double ratio = emscripten_get_device_pixel_ratio();
    const double viewportWidth = marovane_web_viewport_width();
    const double viewportHeight = marovane_web_viewport_height();
    int widthPixels = m_def.surfaceWidthPixels;
    int heightPixels = m_def.surfaceHeightPixels;
    double cssWidth = 0;
    double cssHeight = 0;
    // The limit of 1 / ratio means a surface pixel is never shown larger than a device pixel. A
    // 960 x 1708 surface at ratio 2 in a 600 x 700 viewport takes the smallest of 0.5, 0.625 and
    // 0.41, about 393 x 700 CSS pixels.
    if (widthPixels > 0 && heightPixels > 0) {
        // A fixed surface keeps its pixels; the page only scales it into the viewport.
        const double scale = std::min({1.0 / ratio, viewportWidth / widthPixels, viewportHeight / heightPixels});
        cssWidth = widthPixels * scale;
        cssHeight = heightPixels * scale;
    } else {
        const WebCanvasFit fit =
            fitCanvasToViewport(WebCanvasFitDef{viewportWidth, viewportHeight, ratio, first ? 0 : m_visibleHeight});
        widthPixels = fit.surfaceWidthPixels;
        heightPixels = fit.surfaceHeightPixels;
        cssWidth = fit.cssWidth;
        cssHeight = fit.cssHeight;
        m_visibleHeight = fit.visibleHeight;
    }
    emscripten_set_canvas_element_size(m_def.canvasSelector.c_str(), widthPixels, heightPixels);
    emscripten_set_element_css_size(m_def.canvasSelector.c_str(), cssWidth, cssHeight);
    // At the first call the application has not started, so the size is only recorded as the
    // default for views; there is no view to resize yet.
    if (first) {
        View::setDefaultSurfaceSize(widthPixels, heightPixels);
        ENGINE_LOGI("web: %dx%d surface pixels on a %.0fx%.0f viewport at %.2f device pixels per CSS pixel",
                    widthPixels, heightPixels, viewportWidth, viewportHeight, ratio);
        return;
    }
    Director& director = Director::shared();
    View* view = director.view();
    if (view && (view->surfaceWidthPixels() != widthPixels || view->surfaceHeightPixels() != heightPixels)) {
        // Same visible height, new pixels: the scenes' layouts stay as they are.
        RefPtr<View> resized(View::create(view->title(), widthPixels, heightPixels));
        director.setView(resized.get());
        ENGINE_LOGI("web: the viewport changed; %dx%d surface pixels", widthPixels, heightPixels);
    }
}

// Returns false when no WebGL context can be had, before the application's start handler, the
// input callbacks or the loop come into play.
bool WebHost::start() {
    Director& director = Director::shared();
    Application* app = Application::instance();
    if (app) app->surfaceAttributes();
    applySurface(true);
    // A scripted run keeps the drawing buffer, so that a frame can still be read after the task
    // that drew it.
    m_renderer = WebGlRenderer::create(m_def.canvasSelector, static_cast<bool>(m_def.scriptTick));
    if (!m_renderer) return false;

    if (app) app->onStart();
    // The start handler may have set its own view; one is made here only when it has not.
    if (!director.hasView()) {
        RefPtr<View> view(View::create("marovane"));
        director.setView(view.get());
    }
    if (m_def.afterStart) m_def.afterStart();
    View* view = director.view();
    // The view that is now in place decides the final buffer size, which can differ from the one
    // applySurface chose if the application made its own.
    emscripten_set_canvas_element_size(m_def.canvasSelector.c_str(), view->surfaceWidthPixels(),
                                       view->surfaceHeightPixels());
    emscripten_set_window_title(view->title().c_str());
    // The ad layer wraps the renderer and takes its place with the Director. It is given a raw
    // pointer, so m_renderer must outlive its use there.
    if (m_def.adPlaceholders) {
        m_ads = std::make_unique<AdPlaceholders>(AdPlaceholdersDef{m_renderer.get(), m_def.adPlaceholderFontPath});
        director.setRenderer(m_ads.get());
    } else {
        director.setRenderer(m_renderer.get());
    }

    const char* canvas = m_def.canvasSelector.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, onOrientation);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);

    // A rate of 0 ties the callback to the browser's animation frames. EM_FALSE makes the call
    // return at once, so start can report success while the loop runs on later.
    emscripten_set_main_loop_arg(animationFrame, this, 0, EM_FALSE);
    return true;
}

void WebHost::runFrame() {
    Director::shared().stepFrame();
    ++m_frames;
}

// The ad layer sees the touches first and returns those left for the game. A batch it has emptied
// is not queued at all.
void WebHost::queueTouches(TouchPhase phase, std::vector<TouchPoint> touches) {
    if (m_ads) touches = m_ads->filterTouches(phase, touches);
    if (!touches.empty()) Director::shared().queueTouches(phase, std::move(touches));
}

void WebHost::queuePageTouches(TouchPhase phase, std::vector<TouchPoint> touches) {
    if (m_def.logInput) {
        // Indexed by the phase's numeric value, so the names must stay in the order of TouchPhase.
        static const char* const kPhases[] = {"began", "moved", "ended", "cancelled"};
        std::string line;
        for (const TouchPoint& touch : touches) {
            char item[64];
            std::snprintf(item, sizeof item, " %d@%.1f,%.1f", touch.id, static_cast<double>(touch.location.x),
                          static_cast<double>(touch.location.y));
            line += item;
        }
        ENGINE_LOGI("web: input %s%s", kPhases[static_cast<int>(phase)], line.c_str());
    }
    queueTouches(phase, std::move(touches));
}

void WebHost::queueKey(const KeyEvent& event) {
    if (m_def.logInput) ENGINE_LOGI("web: key %s %s", keyName(event.key), event.down ? "down" : "up");
    // The key goes on to the game unless an ad layer exists and its filter answers false.
    if (!m_ads || m_ads->filterKey(event)) Director::shared().queueKey(event);
}

// True means the key is one the game knows, even when nothing is queued for it, so the browser's
// own action is still suppressed. An unknown code gives false and stays with the browser.
bool WebHost::pageKey(const char* code, bool down, bool shift) {
    const std::optional<Key> key = keyOfBrowserCode(code);
    if (!key) return false;
    if (!m_heldKeys) m_heldKeys = std::make_unique<WebHeldKeys>();
    // A repeat, or a release whose press the page did not see, is swallowed but not passed on.
    if (down ? !m_heldKeys->press(*key) : !m_heldKeys->release(*key)) return true;
    queueKey(keyboardEvent(*key, down, shift));
    return true;
}

// The flag makes repeated calls harmless. With an application its own handler decides what stops;
// without one the Director's loop is stopped directly. enterForeground mirrors this.
void WebHost::enterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    if (Application* app = Application::instance()) {
        app->onBackground();
    } else {
        Director::shared().stopLoop();
    }
}

void WebHost::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    if (Application* app = Application::instance()) {
        app->onForeground();
    } else {
        Director::shared().startLoop();
    }
}

// A script tick replaces the normal pacing entirely: this function then runs no frame itself. When
// the tick returns false the loop is cancelled, and m_scriptDone keeps the tick from being called
// again.
void WebHost::onAnimationFrame() {
    if (m_def.scriptTick) {
        if (!m_scriptDone && !m_def.scriptTick()) {
            m_scriptDone = true;
            emscripten_cancel_main_loop();
        }
        return;
    }
    // Made at the first frame, once the start handler has set the frame interval.
    if (!m_schedule) m_schedule = std::make_unique<WebFrameSchedule>(Director::shared().frameInterval() * 1000.0);
    // At 144 Hz the callbacks come every 6.9 ms. With a frame run at 0 and the next due at 16.7,
    // the one at 6.9 is turned away, and the one at 13.9 runs because it is within the 4 ms
    // tolerance.
    if (!m_schedule->due(emscripten_get_now())) return;  // a faster display: wait for the schedule
    runFrame();
    // The clock is read again after the work, so a long frame moves the schedule: one that starts
    // at 0 and ends at 40 ms puts the next start at 36 instead of 16.7.
    m_schedule->frameDone(emscripten_get_now());
}

void WebHost::onViewportChanged() { applySurface(false); }

void WebHost::onVisibilityChanged(bool hidden) {
    if (hidden) {
        ENGINE_LOGI("web: the page is hidden: the game goes to the background");
        // Keys held as the page went away get their releases, as the desktop does on focus loss.
        if (m_heldKeys) {
            for (const Key key : m_heldKeys->releaseAll()) queueKey(keyboardEvent(key, false));
        }
        enterBackground();
    } else {
        ENGINE_LOGI("web: the page is shown again: the game comes back from the background");
        enterForeground();
        // Without a restart the schedule would still hold a start time from before the page was
        // hidden; now the next animation frame is due at once and sets a new start.
        if (m_schedule) m_schedule->restart();
    }
}

}  // namespace engine
