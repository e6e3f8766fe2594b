/*
 * Routes each touch by its id from began to ended. began() offers it to the menus and records the
 * id as claimed or live; moved() and ended() look the id up there to decide who hears of it. Ids
 * in the ignored set are swallowed until their end. Nodes, menus and touches are held by reference
 * while handlers run, since a handler may change the tree.
 */
#include "engine/scene/TouchDispatcher.h"

#include "engine/scene/Event.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchAllAtOnceListener.h"

namespace engine {
namespace {

// Nodes in drawing order, back to front (children with negative z, the node, the others).
void collectDrawOrder(Node* node, std::vector<RefPtr<Node>>& out) {
    // The children come sorted by z, so the first loop can stop at the first one that is not
    // negative. With z of -1, 0 and 2 the order is -1, the node, 0, 2.
    const auto children = node->children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) collectDrawOrder(children[i].get(), out);
    out.emplace_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i].get(), out);
}

std::vector<RefPtr<Node>> topFirst(Scene* scene) { return TouchDispatcher::nodesTopFirst(scene); }

using Batch = std::vector<RefPtr<Touch>>;

// The listeners get raw pointers; the batch keeps those touches alive until the last call returns.
void deliver(const std::vector<RefPtr<Node>>& nodes, const Batch& batch, Event::Kind kind) {
    if (batch.empty()) return;
    std::vector<Touch*> touches;
    for (const auto& t : batch) touches.push_back(t.get());
    Event event(kind);
    for (const auto& node : nodes) {
        // A copy: a handler may clean up its own node, which drops the node's listeners.
        const std::vector<RefPtr<TouchAllAtOnceListener>> listeners = node->touchListeners();
        for (const auto& listener : listeners) {
            // A handler may pause, remove or clean up nodes: look again before each call.
            if (!node->isRunning() || node->isPaused()) break;
            RefPtr<TouchAllAtOnceListener> keep = listener;
            const auto& callback = kind == Event::Kind::TouchesBegan ? keep->onTouchesBegan : keep->onTouchesEnded;
            if (callback) {
                // Calling a copy lets a handler replace or empty its own callback without
                // destroying the function that is running.
                auto copy = callback;
                copy(touches, &event);
            }
        }
    }
}

bool hasListeners(const std::vector<RefPtr<Node>>& nodes) {
    for (const auto& n : nodes)
        if (!n->touchListeners().empty()) return true;
    return false;
}

}  // namespace

std::vector<RefPtr<Node>> TouchDispatcher::nodesTopFirst(Scene* scene) {
    std::vector<RefPtr<Node>> order;
    collectDrawOrder(scene, order);
    return {order.rbegin(), order.rend()};
}

void TouchDispatcher::dispatch(Scene* scene, TouchPhase phase, const std::vector<TouchPoint>& touches,
                               float designHeight) {
    switch (phase) {
        case TouchPhase::Began: began(scene, touches, designHeight); break;
        case TouchPhase::Moved: moved(touches, designHeight); break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: ended(scene, phase, touches, designHeight); break;
    }
}

void TouchDispatcher::began(Scene* scene, const std::vector<TouchPoint>& touches, float designHeight) {
    if (!scene) {
        // Remembered so that the end of such a touch is swallowed even if delivery is back on by
        // then.
        for (const TouchPoint& p : touches) m_ignored.insert(p.id);
        return;
    }
    const auto nodes = topFirst(scene);
    std::vector<RefPtr<Menu>> menus;
    for (const auto& n : nodes)
        if (auto* menu = dynamic_cast<Menu*>(n.get())) menus.emplace_back(menu);
    Batch unclaimed;
    for (const TouchPoint& p : touches) {
        if (m_claimed.count(p.id) || m_live.count(p.id) || m_ignored.count(p.id)) continue;  // already down
        RefPtr<Touch> touch(Touch::create(p.id, p.location, designHeight));
        bool claimed = false;
        for (const auto& menu : menus) {
            if (menu->canClaim() && menu->touchBegan(*touch)) {
                // Held weakly, so a claim does not keep a removed menu alive.
                m_claimed[p.id] = WeakHandle<Menu>(menu.get());
                claimed = true;
                break;
            }
        }
        if (!claimed) {
            // Recorded even when no node has a listener, so a listener added during the touch can
            // still get its end.
            m_live.insert(p.id);
            unclaimed.push_back(touch);
        }
    }
    if (hasListeners(nodes)) deliver(nodes, unclaimed, Event::Kind::TouchesBegan);
}

void TouchDispatcher::moved(const std::vector<TouchPoint>& touches, float designHeight) {
    for (const TouchPoint& p : touches) {
        const auto it = m_claimed.find(p.id);
        if (it == m_claimed.end()) continue;
        // Empty once the menu is destroyed; the claim then stays, without effect, until the touch
        // ends.
        if (RefPtr<Menu> menu = it->second.get()) {
            RefPtr<Touch> touch(Touch::create(p.id, p.location, designHeight));
            menu->touchMoved(*touch);
        }
    }
}

void TouchDispatcher::ended(Scene* scene, TouchPhase phase, const std::vector<TouchPoint>& touches,
                            float designHeight) {
    Batch unclaimed;
    for (const TouchPoint& p : touches) {
        if (m_ignored.erase(p.id)) continue;
        if (const auto it = m_claimed.find(p.id); it != m_claimed.end()) {
            RefPtr<Menu> menu = it->second.get();
            // Dropped before the menu is called, so a cancelAll() made from its handler no longer
            // finds this touch.
            m_claimed.erase(it);
            if (!menu) continue;
            RefPtr<Touch> touch(Touch::create(p.id, p.location, designHeight));
            // A cancelled phase, or an end while delivery is off, must not fire the button. The
            // menu is then told to cancel, but only if it still tracks this touch.
            if (phase == TouchPhase::Ended && scene)
                menu->touchEnded(*touch);
            else if (menu->isTracking(p.id))
                menu->touchCancelled();
            continue;
        }
        // The id is erased in every phase, which frees it for a new touch; listeners hear nothing
        // of a cancelled one.
        if (m_live.erase(p.id) && phase == TouchPhase::Ended && scene)
            unclaimed.emplace_back(Touch::create(p.id, p.location, designHeight));
    }
    if (!scene || unclaimed.empty()) return;
    // Collected after the menus have reacted, so the listeners are those of the tree as it now
    // stands.
    const auto nodes = topFirst(scene);
    deliver(nodes, unclaimed, Event::Kind::TouchesEnded);
}

// Ids move to the ignored set instead of being forgotten: if touch 3 holds a button, the button is
// cancelled at once and the later end of touch 3 is swallowed.
void TouchDispatcher::cancelAll() {
    for (auto& [id, handle] : m_claimed) {
        if (RefPtr<Menu> menu = handle.get()) menu->touchCancelled();
        m_ignored.insert(id);
    }
    m_claimed.clear();
    for (int id : m_live) m_ignored.insert(id);
    m_live.clear();
}

// Unlike cancelAll(), tells no menu and ignores nothing. A late end for a forgotten id matches no
// set and does nothing.
void TouchDispatcher::clear() {
    m_claimed.clear();
    m_live.clear();
    m_ignored.clear();
}

}  // namespace engine
