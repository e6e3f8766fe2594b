/*
 * Runs the frame loop: stepFrame goes through fixed phases, from queued input, main-thread
 * closures, actions and updates to scene change, drawing and deferred releases. Scene requests
 * only fill a pending slot that applySceneChanges empties in its own phase, so no scene is swapped
 * while its nodes are being walked. During a fade both the outgoing and the running scene are held
 * and stepped, but neither receives input.
 */
#include "engine/scene/Director.h"

#include <cfloat>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/KeyNavigator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/View.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Renderer.h"

// The design height must be computed in IEEE single precision (800 x 1280 gives 768, not 769).
#if defined(__FAST_MATH__)
#error "the engine must not be built with fast-math: the design height needs exact float rounding"
#endif
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in float, not in a wider type");

namespace engine {
namespace {

// Drops the director's hold at the end of the frame (the deferred-release step), so nothing that
// still runs in this frame can see the scene destroyed under it.
void releaseAtFrameEnd(RefPtr<Scene> scene) {
    if (!scene) return;
    // Balances the release that autorelease defers. The parameter's own hold ends on return, so
    // without this the pool would give back a count nobody had added.
    scene->retain();
    scene->autorelease();
}

template <class Fn>
void walk(Node* node, const Fn& fn) {
    // fn may detach the node from its parent; this hold keeps it alive until its children are
    // done.
    RefPtr<Node> keep(node);
    fn(node);
    // A child that an earlier callback removed or moved no longer has this parent and is skipped.
    for (const auto& child : node->children())
        if (child->parent() == node) walk(child.get(), fn);
}

}  // namespace

Director& Director::shared() {
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : m_drawList(std::make_unique<DrawList>()),
      m_touches(std::make_unique<TouchDispatcher>()),
      m_keys(std::make_unique<KeyNavigator>()) {}

float Director::fixedWidthDesignHeight(int widthPixels, int heightPixels, float designWidth) {
    // Single precision throughout: with doubles, 800 x 1280 would give 769 instead of 768.
    const float scale = static_cast<float>(widthPixels) / designWidth;
    // With a design width of 480, 800 pixels give a float scale just under 5/3, so the true
    // quotient lies about 0.00002 above 768. Float division rounds that to 768 exactly, and ceil
    // leaves it there.
    const float quotient = static_cast<float>(heightPixels) / scale;
    return std::ceil(quotient);
}

void Director::setDesignResolution(const Size& designSize, FitPolicy) {
    m_designSize = designSize;
    m_hasDesignResolution = true;
}

// With a design resolution the width stays as set and the height follows the surface, so the
// stored design height counts only while there is no view. Without a design resolution one point
// is one pixel.
Size Director::visibleSize() const {
    if (m_hasDesignResolution) {
        if (m_view)
            return {m_designSize.width, fixedWidthDesignHeight(m_view->surfaceWidthPixels(),
                                                               m_view->surfaceHeightPixels(), m_designSize.width)};
        return m_designSize;
    }
    if (m_view)
        return {static_cast<float>(m_view->surfaceWidthPixels()), static_cast<float>(m_view->surfaceHeightPixels())};
    return {};
}

// One scale serves both axes. The negated comparison turns away a NaN width as well as zero and
// negative ones.
float Director::pixelsPerPoint() const {
    if (!m_view || !m_hasDesignResolution || !(m_designSize.width > 0.0f)) return 1.0f;
    return static_cast<float>(m_view->surfaceWidthPixels()) / m_designSize.width;
}

// Flips y with the surface height in pixels, since the visible height may have been rounded up. On
// 800 x 1280 with a design width of 480, pixel (400, 320) becomes point (240, 576).
Vec2 Director::viewToDesign(const Vec2& surfacePixels) const {
    const float scale = pixelsPerPoint();
    const float heightPixels = m_view ? static_cast<float>(m_view->surfaceHeightPixels()) : visibleSize().height;
    return {surfacePixels.x / scale, (heightPixels - surfacePixels.y) / scale};
}

Vec2 Director::designToView(const Vec2& designPoint) const {
    const float scale = pixelsPerPoint();
    const float heightPixels = m_view ? static_cast<float>(m_view->surfaceHeightPixels()) : visibleSize().height;
    return {designPoint.x * scale, heightPixels - designPoint.y * scale};
}

// Flips y without scaling, so the location must already be in the units of visibleSize, measured
// down from the top.
Vec2 Director::convertToGL(const Vec2& locationInView) const {
    return {locationInView.x, visibleSize().height - locationInView.y};
}

void Director::setFrameInterval(double seconds) {
    // Written as a negation so that NaN is refused too; the previous interval then stays.
    if (!(seconds > 0.0)) {
        ENGINE_LOGW("director: frame interval %f ignored", seconds);
        return;
    }
    m_frameInterval = seconds;
}

void Director::setContentScaleFactor(float scale) {
    if (!(scale > 0.0f)) {
        ENGINE_LOGW("director: content scale %f ignored", static_cast<double>(scale));
        return;
    }
    m_contentScale = scale;
    // The qualified name reaches the namespace function; unqualified, it would find this member
    // and recurse.
    engine::setContentScaleFactor(scale);
}

void Director::setView(View* view) { m_view = view; }

void Director::runWithScene(Scene* scene) {
    if (m_running || m_fadeOutgoing) ENGINE_LOGW("director: a scene already runs; runWithScene replaces it");
    request(scene, false, 0.0f);
}

void Director::replaceScene(Scene* scene) { request(scene, false, 0.0f); }

void Director::replaceSceneWithFade(float seconds, Scene* scene) { request(scene, true, seconds); }

// Only stores the request; the latest one wins. One made before the scene-change phase can take
// effect in the same frame. Asking again for the pending scene keeps it and just replaces the fade
// settings.
void Director::request(Scene* scene, bool fade, float seconds) {
    if (!scene) {
        ENGINE_LOGW("director: a null scene was ignored");
        return;
    }
    if (scene == m_running.get() || scene == m_fadeOutgoing.get()) {
        ENGINE_LOGW("director: the scene asked for is already on stage; ignored");
        return;
    }
    if (m_pending && m_pending.get() != scene) {
        // Superseded: it never enters; its queued actions and closures go now.
        RefPtr<Scene> superseded = std::move(m_pending);
        superseded->cleanup();
        releaseAtFrameEnd(std::move(superseded));
    }
    m_pending = scene;
    m_pendingIsFade = fade;
    m_pendingFadeSeconds = seconds;
}

Scene* Director::runningScene() const { return m_running.get(); }

void Director::stopLoop() { m_loopRunning = false; }

// A start after a stop gives the next frame a zero delta; a call while already running changes
// nothing.
void Director::startLoop() {
    if (m_loopRunning) return;
    m_loopRunning = true;
    m_zeroNextFrame = true;
}

// Gives the first frame in which work registered now may run in the given phase, relying on phases
// comparing in frame order. In frame 10, asking for Actions during Touches gives 10; asking during
// Actions gives 11, so work is not stepped by the walk that added it.
std::uint64_t Director::firstFrameFor(Phase phase) const {
    if (m_phase == Phase::Idle) return m_frameIndex + 1;
    return m_phase < phase ? m_frameIndex : m_frameIndex + 1;
}

void Director::queueTouches(TouchPhase phase, std::vector<TouchPoint> touches) {
    if (touches.empty()) return;
    m_keys->playerTouched();
    QueuedBatch batch;
    batch.phase = phase;
    batch.touches = std::move(touches);
    m_touchQueue.push_back(std::move(batch));
}

// Keys share the touch queue, so both kinds of input are handled in order of arrival.
void Director::queueKey(const KeyEvent& event) {
    QueuedBatch batch;
    batch.isKey = true;
    batch.key = event;
    m_touchQueue.push_back(std::move(batch));
}

void Director::noteKeyUsed() { m_keys->keyUsed(); }

Node* Director::keyFocus() {
    if (m_fadeOutgoing || !m_running || !m_running->isRunning()) return nullptr;
    return m_keys->shownFocus(m_running.get());
}

// Returns holds rather than bare pointers, so a callback cannot destroy a scene while it is
// walked.
std::vector<RefPtr<Scene>> Director::activeScenes() const {
    std::vector<RefPtr<Scene>> scenes;
    if (m_fadeOutgoing) scenes.push_back(m_fadeOutgoing);
    if (m_running && m_running->isRunning()) scenes.push_back(m_running);
    return scenes;
}

void Director::stepFrame() {
    if (!m_loopRunning) return;
    ENGINE_ASSERT(m_phase == Phase::Idle, "stepFrame called inside a frame");
    ++m_frameIndex;
    // The delta is the configured interval, not measured time, so a late frame does not make
    // motion jump.
    const double dt = m_zeroNextFrame ? 0.0 : m_frameInterval;
    m_zeroNextFrame = false;
    m_lastDelta = dt;

    m_phase = Phase::Touches;
    dispatchTouches();
    m_phase = Phase::Completions;
    MainThreadQueue::shared().drain();
    m_phase = Phase::Actions;
    stepActions(dt);
    m_phase = Phase::Updates;
    stepUpdates(static_cast<float>(dt));
    m_phase = Phase::Transition;
    // Advanced before the scene change, so the frame that reaches the duration also ends the fade.
    if (m_fadeOutgoing) m_fadeClock += dt;
    m_phase = Phase::SceneChange;
    applySceneChanges();
    m_phase = Phase::Draw;
    draw();
    m_phase = Phase::Release;
    // Must come before the trim: a texture still held by the release pool does not count as idle.
    drainDeferredReleases();
    // Pictures of a scene that went are idle now; the texture cache keeps them within its budget.
    if (m_frameIndex % 30 == 0) TextureCache::shared().trimToBudget();
    m_phase = Phase::Idle;
}

void Director::dispatchTouches() {
    std::vector<QueuedBatch> batches;
    // Input queued by a handler lands in the emptied member queue and waits for the next frame, so
    // it cannot disturb this loop.
    batches.swap(m_touchQueue);
    for (const QueuedBatch& batch : batches) {
        // A batch may change scenes or start a fade: each one looks at the state as it is now.
        const bool enabled = !m_fadeOutgoing && m_running && m_running->isRunning();
        Scene* scene = enabled ? m_running.get() : nullptr;
        if (batch.isKey) {
            m_keys->handle(scene, batch.key, *m_touches, visibleSize().height);
        } else {
            m_touches->dispatch(scene, batch.phase, batch.touches, visibleSize().height);
        }
    }
}

void Director::stepActions(double dt) {
    const std::uint64_t frame = m_frameIndex;
    for (const auto& scene : activeScenes()) {
        walk(scene.get(), [&](Node* node) {
            // Tested as each node is reached, so a pause or exit caused earlier in this walk
            // already counts.
            if (node->isRunning() && !node->actionsPaused() && frame >= node->activeFromFrame())
                node->stepActions(dt, frame);
        });
    }
}

void Director::stepUpdates(float dt) {
    const std::uint64_t frame = m_frameIndex;
    for (const auto& scene : activeScenes()) {
        walk(scene.get(), [&](Node* node) {
            if (node->isUpdateDue(frame)) node->update(dt);
        });
    }
}

// Needs a fade in progress, as the outgoing scene is used without a null test. The slot is emptied
// first, so code run by onExit already sees the fade as over.
void Director::finishFade() {
    RefPtr<Scene> outgoing = std::move(m_fadeOutgoing);
    m_fadeClock = 0.0;
    if (outgoing->isRunning()) outgoing->onExit();
    outgoing->cleanup();
    releaseAtFrameEnd(std::move(outgoing));
}

void Director::applySceneChanges() {
    // The tolerance absorbs rounding in the summed clock: sixty steps of 1/60 may end just below
    // 1.0, which would otherwise cost one more frame.
    if (m_fadeOutgoing && m_fadeClock >= static_cast<double>(m_fadeDuration) - 1e-5) finishFade();
    if (m_fadeOutgoing || !m_pending) return;  // a request waits for the fade's end

    RefPtr<Scene> incoming = std::move(m_pending);
    // Without a running scene or a positive duration, a fade request becomes a plain replacement.
    const bool fade = m_pendingIsFade && m_pendingFadeSeconds > 0.0f && m_running;
    m_touches->cancelAll();
    if (fade) {
        // The outgoing scene gets no onExit yet; it goes on running until finishFade, while the
        // incoming one enters below.
        m_fadeOutgoing = std::move(m_running);
        m_fadeDuration = m_pendingFadeSeconds;
        m_fadeClock = 0.0;
    } else if (RefPtr<Scene> outgoing = std::move(m_running)) {
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
        releaseAtFrameEnd(std::move(outgoing));
    }
    // Set before onEnter, so the scene already finds itself as the running one. A request made
    // there fills the emptied pending slot and waits for a later frame.
    m_running = incoming;
    incoming->onEnter();
}

void Director::draw() {
    if (!m_renderer) return;
    DrawList& list = *m_drawList;
    list.clear();
    list.designSize = visibleSize();
    list.surfaceWidthPixels = m_view ? m_view->surfaceWidthPixels() : static_cast<int>(list.designSize.width);
    list.surfaceHeightPixels = m_view ? m_view->surfaceHeightPixels() : static_cast<int>(list.designSize.height);
    list.pixelsPerPoint = pixelsPerPoint();
    const AffineTransform identity;
    if (m_fadeOutgoing) {
        // The first half darkens the outgoing scene, the second uncovers the running one. In a
        // one-second fade, 0.25 s and 0.75 s both give cover 0.5, hence alpha 128.
        const double progress = m_fadeDuration > 0.0f ? m_fadeClock / static_cast<double>(m_fadeDuration) : 1.0;
        double cover;
        if (progress < 0.5) {
            m_fadeOutgoing->visit(list, identity);
            cover = progress * 2.0;
        } else {
            if (m_running) m_running->visit(list, identity);
            cover = (1.0 - progress) * 2.0;
        }
        cover = cover < 0.0 ? 0.0 : (cover > 1.0 ? 1.0 : cover);
        list.addSolidQuad(identity, Rect(0.0f, 0.0f, list.designSize.width, list.designSize.height), Color3B::BLACK,
                          static_cast<std::uint8_t>(std::lround(cover * 255.0)));
    } else if (m_running) {
        m_running->visit(list, identity);
        if (m_running->isRunning()) m_keys->appendFocus(m_running.get(), list);
    }
    m_renderer->drawFrame(list);
}

void Director::reset() {
    ENGINE_ASSERT(m_phase == Phase::Idle, "reset inside a frame");
    m_touchQueue.clear();
    m_touches->clear();
    m_keys->clear();
    // The pending scene never entered, so it gets cleanup without onExit.
    if (RefPtr<Scene> pending = std::move(m_pending)) pending->cleanup();
    for (RefPtr<Scene>* slot : {&m_fadeOutgoing, &m_running}) {
        // The hold ends with this block instead of going through the release pool, as no frame is
        // in progress.
        if (RefPtr<Scene> scene = std::move(*slot)) {
            if (scene->isRunning()) scene->onExit();
            scene->cleanup();
        }
    }
    m_fadeClock = 0.0;
    m_fadeDuration = 0.0f;
    m_pendingIsFade = false;
    m_pendingFadeSeconds = 0.0f;
    // Cleared after the scenes have exited, so their onExit can still ask for sizes based on the
    // view.
    m_view.reset();
    m_designSize = Size();
    m_hasDesignResolution = false;
    m_frameInterval = 1.0 / 60.0;
    m_contentScale = 1.0f;
    engine::setContentScaleFactor(1.0f);
    m_showStats = false;
    // The next stepFrame works without startLoop and gets a zero delta.
    m_loopRunning = true;
    m_zeroNextFrame = true;
    m_frameIndex = 0;
    m_lastDelta = 0.0;
    m_renderer = nullptr;
    m_drawList->clear();
}

}  // namespace engine
