/*
 * Drives the process-wide director from code: construction and destruction both reset it, start()
 * prepares the view and the application, and the run methods step frames. The touch methods only
 * queue, so nothing they send is seen until a frame runs. Because the state lives in the shared
 * director, creating a second host resets what the first one was running.
 */
#include "engine/scene/HeadlessHost.h"

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/scene/Application.h"
#include "engine/scene/View.h"

namespace engine {

HeadlessHost::HeadlessHost(const HeadlessHostDef& def) : m_def(def) {
    Director::shared().reset();
    // The director's reset gives up its scenes; draining here destroys those left in the pool
    // before the new surface is configured.
    drainDeferredReleases();
    View::resetSurfaceAttributes();
    View::setDefaultSurfaceSize(def.surfaceWidthPixels, def.surfaceHeightPixels);
    Director::shared().setRenderer(def.renderer);
}

HeadlessHost::~HeadlessHost() {
    Director::shared().reset();
    drainDeferredReleases();
    View::resetSurfaceAttributes();
    View::setDefaultSurfaceSize(540, 960);
}

bool HeadlessHost::start() {
    Application* app = Application::instance();
    if (app) app->surfaceAttributes();
    Director& director = Director::shared();
    // Attached before onStart(), so the start handler already finds a view.
    if (m_def.attachView && !director.hasView())
        director.setView(View::create("headless", m_def.surfaceWidthPixels, m_def.surfaceHeightPixels));
    return app ? app->onStart() : true;
}

void HeadlessHost::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::shared().stepFrame();
        if (m_def.afterFrame) m_def.afterFrame();
    }
}

void HeadlessHost::runSeconds(double seconds) {
    // Rounding to nearest absorbs the division's error: 0.7 s at 1/60 s gives 42 frames even if
    // the quotient lands just below 42.
    runFrames(static_cast<int>(std::lround(seconds / Director::shared().frameInterval())));
}

void HeadlessHost::touchesBegan(const std::vector<TouchPoint>& touches) {
    Director::shared().queueTouches(TouchPhase::Began, touches);
}

void HeadlessHost::touchesMoved(const std::vector<TouchPoint>& touches) {
    Director::shared().queueTouches(TouchPhase::Moved, touches);
}

void HeadlessHost::touchesEnded(const std::vector<TouchPoint>& touches) {
    Director::shared().queueTouches(TouchPhase::Ended, touches);
}

void HeadlessHost::tap(float x, float y) {
    const TouchPoint point{m_nextTouchId++, Vec2(x, y)};
    touchesBegan({point});
    touchesEnded({point});
}

void HeadlessHost::enterBackground() {
    if (Application* app = Application::instance()) app->onBackground();
}

void HeadlessHost::enterForeground() {
    if (Application* app = Application::instance()) app->onForeground();
}

}  // namespace engine
