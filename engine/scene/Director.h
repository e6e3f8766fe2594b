// The director: runs the frame loop, owns the running scene(s), applies scene changes, maps the
// design resolution onto the surface and dispatches touches. It never reads the wall clock.
//
// One frame, stepFrame(), in this order:
//  1. dt = the frame interval (1/60 s), or 0 for the first frame after the loop starts/restarts;
//  2. the touch batches and key events queued since the last frame, in the order they came (none
//     are delivered while a fade runs; KeyNavigator.h says what a key does);
//  3. MainThreadQueue::shared().drain() (HTTP completions, decoded outside pictures);
//  4. the action step: every action of every running node whose actions are not paused, scene by
//     scene (an outgoing scene of a fade first), each tree in pre-order, a node's actions in the
//     order they were run;
//  5. the per-frame update pass (same order);
//  6. the transition clock (a running fade advances by dt);
//  7. the scene-change step: a fade whose clock reached its duration ends (outgoing exit,
//     recursive cleanup, release); then the latest pending request is applied, unless a fade runs;
//  8. the draw, to the renderer if one is set;
//  9. engine::drainDeferredReleases().
// So an action run in steps 2-3 (touch handler, HTTP completion) or between frames first moves
// in this frame's step 4 with the full dt; one run in steps 4-9 (a call-back, an update, an entry
// handler) first moves in the next frame. An update scheduled before step 5 runs from this
// frame's pass on, otherwise from the next. Actions and updates of a node that enters in step 7
// start together in the next frame.
//
// Time is data: every frame advances the game by exactly the frame interval, never by measured
// time, so a slow frame (a heavy set-up) delays the game and never skips part of a fade or a move.
// The host paces frames (at most 60 per second on the desktop); the director never reads a clock.
//
// Scene changes never take effect inside the call that asks for them:
// - plain (replaceScene, runWithScene): in the scene-change step the outgoing scene exits, is
//   cleaned up recursively and released; then the incoming scene enters. A released scene's last
//   hold goes to the deferred-release pool, so it is destroyed in step 9 of that frame;
// - fade through black (replaceSceneWithFade): the incoming scene enters in the scene-change step
//   of the request's frame; for the first half the outgoing scene is drawn under a black cover
//   going from transparent to opaque, for the second half the incoming one under a cover going
//   from opaque to transparent. Both scenes keep running (actions, updates); after the full
//   duration the outgoing scene exits, is cleaned up recursively and released (so a step queued on
//   it whose delay ends within the fade still runs during the fade). Touches held when a
//   fade starts are cancelled (buttons fire nothing) and no touch is delivered until it ends.
//   At 1/60 s, a 0.7 s fade asked for before or in frame F: the incoming scene enters in F and
//   first moves in F+1; the cover is opaque in F+21; the outgoing scene's last step, its exit and
//   its release are in F+42, which is drawn without a cover.
// - two requests before one scene-change step: the later wins; a request during a fade waits
//   for its end (again the latest wins). A superseded scene never enters; it is cleaned up and
//   released. A null scene is ignored with a log line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/KeyInput.h"

namespace engine {

class DrawList;
class KeyNavigator;
class Node;
class Renderer;
class Scene;
class TouchDispatcher;
class View;

enum class FitPolicy { FixedWidth };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A touch as a host delivers it: a stable id and a location in design points (origin bottom left).
struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class Director {
public:
    static Director& shared();

    // Design resolution: 480 points wide (the design width), height H = ceil(Hpx / (Wpx / 480))
    // computed in single precision, so 800 x 1280 gives 768 and 1080 x 1920 gives 854.
    Size visibleSize() const;
    Vec2 visibleOrigin() const { return {0.0f, 0.0f}; }
    void setDesignResolution(const Size& designSize, FitPolicy policy);
    static float fixedWidthDesignHeight(int widthPixels, int heightPixels, float designWidth);
    // Pixels per design point on the current surface (Wpx / 480).
    float pixelsPerPoint() const;
    // Surface pixels (top left origin, y down, drawable pixels) to design points, the exact
    // inverse of drawing (the excess of the rounded height is cut at the top).
    Vec2 viewToDesign(const Vec2& surfacePixels) const;
    Vec2 designToView(const Vec2& designPoint) const;
    // View coordinates of a touch (design points from the top left, y down) to design points.
    Vec2 convertToGL(const Vec2& locationInView) const;

    void setFrameInterval(double seconds);
    double frameInterval() const { return m_frameInterval; }
    // Also sets engine::setContentScaleFactor, so texture sizes are pixels / scale.
    void setContentScaleFactor(float scale);
    float contentScaleFactor() const { return m_contentScale; }
    View* view() const { return m_view.get(); }
    void setView(View* view);
    bool hasView() const { return m_view != nullptr; }
    void setShowStats(bool show) { m_showStats = show; }  // no overlay exists; recorded only
    bool showsStats() const { return m_showStats; }

    // Scene changes (see above). runWithScene is for the first scene; with a scene already
    // running it acts as replaceScene.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceSceneWithFade(float seconds, Scene* scene);
    // The scene that is (or, during a fade, is becoming) the current one; null before the first.
    Scene* runningScene() const;
    bool isFading() const { return m_fadeOutgoing != nullptr; }
    bool hasPendingScene() const { return m_pending != nullptr; }

    // The frame loop. While stopped, stepFrame() does nothing; the first frame after
    // startLoop() advances by 0.
    void stopLoop();
    void startLoop();
    bool isLoopRunning() const { return m_loopRunning; }
    // One frame (the host calls it once per 1/60 s).
    void stepFrame();
    // Frames stepped since the last reset (stopped frames do not count).
    std::uint64_t frameCount() const { return m_frameIndex; }
    // The dt of the current (or last) frame, in seconds.
    double frameDelta() const { return m_lastDelta; }

    // Touch batches, delivered at the start of the next frame. One call is one platform event.
    // A touch of the player's hides the key focus.
    void queueTouches(TouchPhase phase, std::vector<TouchPoint> touches);
    // A key press or release, delivered at the start of the next frame with the touches, in the
    // order of the calls. Hosts pass no key repeats.
    void queueKey(const KeyEvent& event);
    // A key that something outside the scene took (the ad stand-ins): the focus shows from now
    // on, as after a key the scene got.
    void noteKeyUsed();
    // The node the key focus ring is drawn around in the running scene, or null (tests).
    Node* keyFocus();

    // Non-owning; null draws nothing.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* renderer() const { return m_renderer; }

    // Drops every scene (running ones exit and are cleaned up), request, touch and setting, and
    // returns to the state of a fresh process. Tests and the headless host use it.
    void reset();

    // Frame bookkeeping for nodes: the first frame in which something started now may act in the
    // given phase.
    enum class Phase { Idle, Touches, Completions, Actions, Updates, Transition, SceneChange, Draw, Release };
    Phase phase() const { return m_phase; }
    std::uint64_t firstFrameFor(Phase phase) const;

private:
    Director();
    ~Director() = delete;  // the one director lives for the whole process

    struct QueuedBatch {
        TouchPhase phase = TouchPhase::Began;
        std::vector<TouchPoint> touches;
        bool isKey = false;
        KeyEvent key;
    };
    void request(Scene* scene, bool fade, float seconds);
    void applySceneChanges();
    void finishFade();
    void stepActions(double dt);
    void stepUpdates(float dt);
    void draw();
    void dispatchTouches();
    std::vector<RefPtr<Scene>> activeScenes() const;

    Size m_designSize;
    bool m_hasDesignResolution = false;
    double m_frameInterval = 1.0 / 60.0;
    float m_contentScale = 1.0f;
    RefPtr<View> m_view;
    bool m_showStats = false;

    RefPtr<Scene> m_running;
    RefPtr<Scene> m_fadeOutgoing;  // set while a fade runs
    double m_fadeClock = 0.0;
    float m_fadeDuration = 0.0f;
    RefPtr<Scene> m_pending;
    bool m_pendingIsFade = false;
    float m_pendingFadeSeconds = 0.0f;

    bool m_loopRunning = true;
    bool m_zeroNextFrame = true;
    std::uint64_t m_frameIndex = 0;
    double m_lastDelta = 0.0;
    Phase m_phase = Phase::Idle;

    Renderer* m_renderer = nullptr;
    std::unique_ptr<DrawList> m_drawList;
    std::unique_ptr<TouchDispatcher> m_touches;
    std::unique_ptr<KeyNavigator> m_keys;
    std::vector<QueuedBatch> m_touchQueue;
};

}  // namespace engine
