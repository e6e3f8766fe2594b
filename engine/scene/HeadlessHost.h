// Runs the engine without a display: fixed 1/60 s frames, touch batches in design points,
// background/foreground of the application, and a surface size in pixels. Tests, screenshots
// and benchmarks all drive the engine through it; it never sleeps or reads the clock.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"

namespace engine {

class Renderer;

struct HeadlessHostDef {
    int surfaceWidthPixels = 540;
    int surfaceHeightPixels = 960;
    // Attach a view of the surface before start, as a phone does; otherwise the application's
    // start handler attaches one (View::create(title) takes this surface size).
    bool attachView = true;
    Renderer* renderer = nullptr;  // non-owning; null draws nothing
    // Called after every frame. A host whose sound plays on a real device waits here, to keep the
    // frames in step with the sound; the headless host itself never waits.
    std::function<void()> afterFrame;
};

class HeadlessHost {
public:
    // Resets the director and sets the default surface size.
    explicit HeadlessHost(const HeadlessHostDef& def = HeadlessHostDef{});
    // Resets the director again and drains the deferred-release pool.
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Calls the registered application's surface-attribute handler, attaches the view if asked,
    // then its start handler. Without an application, only attaches the view. Returns the start
    // handler's result (true without an application).
    bool start();

    void runFrames(int frames);
    // round(seconds * 60) frames.
    void runSeconds(double seconds);

    // One call = one event = one batch, delivered at the start of the next frame.
    void touchesBegan(const std::vector<TouchPoint>& touches);
    void touchesMoved(const std::vector<TouchPoint>& touches);
    void touchesEnded(const std::vector<TouchPoint>& touches);
    // A began batch then an ended batch of one touch at (x, y) design points, delivered at the
    // start of the next frame (no frame is run here). Its ids count 1, 2, 3... per host; a touch
    // still held under the same id would make the tap's began a repeat, which is ignored.
    void tap(float x, float y);
    void tap(const Vec2& p) { tap(p.x, p.y); }

    // The application's handlers, between frames.
    void enterBackground();
    void enterForeground();

    int surfaceWidthPixels() const { return m_def.surfaceWidthPixels; }
    int surfaceHeightPixels() const { return m_def.surfaceHeightPixels; }
    Director& director() { return Director::shared(); }

private:
    HeadlessHostDef m_def;
    int m_nextTouchId = 1;
};

}  // namespace engine
