/*
 * Lets keys operate a touch-driven scene by turning presses into touches. A new key press surveys
 * the scene afresh, settles the focus on one of the targets found, then starts a touch through the
 * dispatcher, moves the focus or merely shows it. The release ends the touch that its own press
 * began, matched by the event's origin. Drawing the ring repeats the survey, so the focus also
 * leaves a button that vanished without any key. Scene and focus are kept as weak handles, so the
 * navigator keeps neither alive.
 */
#include "engine/scene/KeyNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/media/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

namespace {

// One hidden ancestor hides the whole branch, so the walk goes up to the root.
bool shownWithAncestors(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

Rect worldBox(const Node& node) {
    const Size& size = node.contentSize();
    return node.nodeToWorldTransform().applyToRect(Rect(0.0f, 0.0f, size.width, size.height));
}

Vec2 centreOf(const Rect& r) { return {r.getMidX(), r.getMidY()}; }

bool hasArea(const Rect& r) { return r.size.width > 0.0f && r.size.height > 0.0f; }

// Only the centre counts, because that is where a key press puts its touch: a button half off the
// screen still qualifies while its centre is on it.
bool onScreen(const Rect& r, const Size& screen) {
    const Vec2 c = centreOf(r);
    return c.x >= 0.0f && c.x <= screen.width && c.y >= 0.0f && c.y <= screen.height;
}

bool coveredAt(const std::vector<Rect>& covers, const Vec2& p) {
    for (const Rect& r : covers)
        if (r.containsPoint(p)) return true;
    return false;
}

// A picture drawn above hides what lies under it; a label or an empty node does not.
bool covers(const Node& node) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (!sprite || !sprite->texture() || node.opacity() == 0) return false;
    return node.isRunning() && shownWithAncestors(&node);
}

// A paused node or one outside the running scene does not count, so pausing the play node gives
// the arrows back to the focus.
bool listensForBegins(const Node& node) {
    if (!node.isRunning() || node.isPaused()) return false;
    for (const auto& listener : node.touchListeners())
        if (listener->onTouchesBegan) return true;
    return false;
}

bool isFocusKey(Key key) {
    return key == Key::Tab || key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
}

}  // namespace

// Collects what keys can press right now. Nodes come topmost first, so at any moment the covering
// list holds just the pictures above the node being examined, and a target whose centre lies under
// one of them is left out.
KeyNavigator::Survey KeyNavigator::survey(Scene* scene) const {
    Survey s;
    if (!scene) return s;
    const Size screen = Director::shared().visibleSize();
    std::vector<Rect> above;  // pictures and buttons drawn above the node being looked at
    for (const RefPtr<Node>& node : TouchDispatcher::nodesTopFirst(scene)) {
        if (listensForBegins(*node)) s.takesSideKeys = true;
        auto* button = dynamic_cast<ImageButton*>(node.get());
        auto* menu = button ? dynamic_cast<Menu*>(button->parent()) : nullptr;
        if (button && menu) {
            const Rect box = worldBox(*button);
            if (menu->canClaim() && button->isVisible() && button->isEnabled() && hasArea(box)) {
                // Recorded even when the button is covered or off the screen: its menu could still
                // claim a touch there, so sideTapPoint() must avoid the box.
                s.claimBoxes.push_back(box);
                if (onScreen(box, screen) && !coveredAt(above, centreOf(box)))
                    s.targets.push_back({node, box, button->keyRoles()});
            }
        } else if ((node->keyRoles() & KeyRole::kTouchable) && node->isRunning() && shownWithAncestors(node.get())) {
            const Rect box = worldBox(*node);
            if (hasArea(box) && onScreen(box, screen) && !coveredAt(above, centreOf(box)))
                s.targets.push_back({node, box, node->keyRoles()});
        }
        // Added after the node's own test; otherwise a button would cover its own centre and never
        // become a target.
        if (covers(*node)) above.push_back(worldBox(*node));
    }
    // Reading order: rows from the top (centres within half the smaller height share a row),
    // then left to right.
    std::stable_sort(s.targets.begin(), s.targets.end(), [](const Target& a, const Target& b) {
        return a.box.getMidY() > b.box.getMidY();
    });
    std::size_t rowStart = 0;
    for (std::size_t i = 1; i <= s.targets.size(); ++i) {
        // The extra pass at i == size closes the last row, and is tested first so that no element
        // past the end is read. Centres are compared with the row's first target: with heights 80
        // and 60 the limit is 30, so centres at 300 and 270 share a row while 300 and 265 do not.
        const bool newRow =
            i == s.targets.size() ||
            s.targets[rowStart].box.getMidY() - s.targets[i].box.getMidY() >
                std::min(s.targets[rowStart].box.size.height, s.targets[i].box.size.height) / 2.0f;
        if (newRow) {
            std::stable_sort(s.targets.begin() + static_cast<std::ptrdiff_t>(rowStart),
                             s.targets.begin() + static_cast<std::ptrdiff_t>(i),
                             [](const Target& a, const Target& b) { return a.box.getMidX() < b.box.getMidX(); });
            rowStart = i;
        }
    }
    return s;
}

// Returns -1 when the focused node is gone or is no longer a target.
int KeyNavigator::focusIndex(const Survey& s) const {
    const Node* focus = m_focus.get();
    for (std::size_t i = 0; i < s.targets.size(); ++i)
        if (s.targets[i].node.get() == focus) return static_cast<int>(i);
    return -1;
}

// Makes the focus point at a current target, and returns false only if there is none. A focus that
// is still a target is kept, so the default choice applies only to a new scene or after the
// focused node dropped out.
bool KeyNavigator::settleFocus(Scene* scene, const Survey& s) {
    if (m_scene.get() != scene) {
        m_scene = WeakHandle<Scene>(scene);
        m_focus = WeakHandle<Node>();
        m_movedHere = false;
    }
    if (s.targets.empty()) {
        m_focus = WeakHandle<Node>();
        return false;
    }
    if (focusIndex(s) >= 0) return true;
    if (m_focus.get() && s.takesSideKeys) m_movedHere = false;  // its window closed: back to play
    // The default: the screen's way back (the safe choice in a window), else the tallest button
    // (a screen's main button is its tallest: start, fly again), the first in reading order
    // among equals.
    const Target* chosen = nullptr;
    for (const Target& t : s.targets)
        if (t.roles & KeyRole::kBack) {
            chosen = &t;
            break;
        }
    if (!chosen) {
        // The half point of slack treats nearly equal heights as equal: after a button 60 high,
        // one of 60.4 does not take over but one of 61 does.
        for (const Target& t : s.targets)
            if (!chosen || t.box.size.height > chosen->box.size.height + 0.5f) chosen = &t;
    }
    m_focus = WeakHandle<Node>(chosen->node.get());
    return true;
}

// While the scene itself listens for touches, the ring stays hidden until a focus key, Enter or
// Space has asked for it; elsewhere using keys is enough.
bool KeyNavigator::ringShows(const Survey& s) const { return m_keyMode && (!s.takesSideKeys || m_movedHere); }

void KeyNavigator::moveFocus(const Survey& s, Key key, bool shift) {
    const int current = focusIndex(s);
    if (current < 0) return;
    const int count = static_cast<int>(s.targets.size());
    if (key == Key::Tab) {
        // Going back adds count - 1 rather than subtracting 1, which keeps the remainder from
        // turning negative: from index 0 of 4, (0 + 3) % 4 is 3, the last target.
        const int next = (current + (shift ? count - 1 : 1)) % count;
        m_focus = WeakHandle<Node>(s.targets[static_cast<std::size_t>(next)].node.get());
        return;
    }
    Vec2 direction;
    switch (key) {
        case Key::Left: direction = {-1.0f, 0.0f}; break;
        case Key::Right: direction = {1.0f, 0.0f}; break;
        case Key::Up: direction = {0.0f, 1.0f}; break;
        default: direction = {0.0f, -1.0f}; break;
    }
    // The nearest target on that side, a step across the line counting twice a step along it;
    // on that side means beyond the focused button's own edge, so that a neighbour a little
    // off the row's line is not below it.
    const Rect& at = s.targets[static_cast<std::size_t>(current)].box;
    const Vec2 from = centreOf(at);
    const float ownHalf = direction.x != 0.0f ? at.size.width / 2.0f : at.size.height / 2.0f;
    const Target* best = nullptr;
    float bestScore = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (i == current) continue;
        const Vec2 to = centreOf(s.targets[static_cast<std::size_t>(i)].box);
        const float along = (to.x - from.x) * direction.x + (to.y - from.y) * direction.y;
        if (along <= ownHalf) continue;
        const float across = std::fabs((to.x - from.x) * direction.y - (to.y - from.y) * direction.x);
        // A target 100 to the right and level scores 100; one 60 to the right and 30 off the line
        // scores 60 + 2 * 30 = 120 and loses. On a tie the strict comparison keeps the first in
        // reading order.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = &s.targets[static_cast<std::size_t>(i)];
            bestScore = score;
        }
    }
    if (best) m_focus = WeakHandle<Node>(best->node.get());
}

// Finds a place in one half of the screen where a touch reaches the scene and no button. It tries
// the middle of the half first, then other columns at that height, then other heights. On a 480 x
// 800 screen the left side starts at (120, 400) and the right at (360, 400). Returns false if all
// 21 points are taken.
bool KeyNavigator::sideTapPoint(const Survey& s, bool left, Vec2& point) const {
    const Size screen = Director::shared().visibleSize();
    const float xs[3] = {0.25f, 0.125f, 0.375f};
    const float ys[7] = {0.5f, 0.375f, 0.625f, 0.25f, 0.75f, 0.125f, 0.875f};
    std::vector<Rect> taken = s.claimBoxes;
    // Touchable pictures are not among the claim boxes, so the targets are added as well.
    for (const Target& t : s.targets) taken.push_back(t.box);
    for (float fy : ys) {
        for (float fx : xs) {
            const Vec2 p(std::round(screen.width * (left ? fx : 1.0f - fx)), std::round(screen.height * fy));
            if (!coveredAt(taken, p)) {
                point = p;
                return true;
            }
        }
    }
    return false;
}

void KeyNavigator::press(Scene* scene, const KeyEvent& event, Vec2 point, TouchDispatcher& touches,
                         float designHeight) {
    // The id comes from the origin, so two keys held together are two separate touches and each
    // release ends its own.
    const int id = kTouchIdBase + static_cast<int>(event.origin);
    // The point is stored so that the release lands where the press did, even if the button has
    // moved since.
    m_held[event.origin] = Held{id, point};
    touches.dispatch(scene, TouchPhase::Began, {TouchPoint{id, point}}, designHeight);
}

void KeyNavigator::handle(Scene* scene, const KeyEvent& event, TouchDispatcher& touches, float designHeight) {
    if (!event.down) {
        const auto it = m_held.find(event.origin);
        if (it == m_held.end()) return;
        // Copied because erasing the entry invalidates the iterator, while the touch is still
        // needed below.
        const Held held = it->second;
        m_held.erase(it);
        // An id of 0 belongs to a press that started no touch, such as one that only moved the
        // focus.
        if (held.touchId != 0)
            touches.dispatch(scene, TouchPhase::Ended, {TouchPoint{held.touchId, held.point}}, designHeight);
        return;
    }
    if (m_held.count(event.origin)) return;  // held keys do not repeat
    // Recorded before any early return, so a key that does nothing still counts as held and its
    // repeats stay ignored until the release.
    m_held[event.origin] = Held{};
    const bool wasKeyMode = m_keyMode;
    m_keyMode = true;
    if (!scene) return;

    const Survey s = survey(scene);
    const bool hasFocus = settleFocus(scene, s);
    const Key key = event.key;

    // During play these four keys are taps on the screen's halves and never move the focus, even
    // when no free point exists; Tab, Up and Down still do.
    if (s.takesSideKeys && (key == Key::Left || key == Key::Right || key == Key::A || key == Key::D)) {
        Vec2 point;
        if (sideTapPoint(s, key == Key::Left || key == Key::A, point)) press(scene, event, point, touches, designHeight);
        return;
    }
    // Presses the first target in reading order that has the role. It needs no visible ring and
    // leaves the focus where it is.
    auto pressRole = [&](unsigned role) {
        for (const Target& t : s.targets) {
            if (t.roles & role) {
                press(scene, event, centreOf(t.box), touches, designHeight);
                return;
            }
        }
    };
    switch (key) {
        case Key::Escape: pressRole(KeyRole::kBack); return;
        case Key::P: pressRole(KeyRole::kPause); return;
        case Key::M: pressRole(KeyRole::kSound); return;
        default: break;
    }
    if (!hasFocus) return;
    // Whether the player saw the focus before this key.
    const bool shown = wasKeyMode && ringShows(s);
    if (key == Key::Enter || key == Key::Space) {
        if (!shown) {
            // The focus was not on screen: this press only shows it.
            m_movedHere = true;
            return;
        }
        const int i = focusIndex(s);
        if (i >= 0) press(scene, event, centreOf(s.targets[static_cast<std::size_t>(i)].box), touches, designHeight);
        return;
    }
    if (isFocusKey(key)) {
        // With the ring hidden, the first focus key only reveals it; the next one moves it.
        if (shown) moveFocus(s, key, event.shift);
        m_movedHere = true;
    }
}

// Settles the focus as well as reporting it, so calling this can change the stored focus.
Node* KeyNavigator::shownFocus(Scene* scene) {
    if (!scene || !m_keyMode) return nullptr;
    const Survey s = survey(scene);
    if (!settleFocus(scene, s) || !ringShows(s)) return nullptr;
    return m_focus.get();
}

void KeyNavigator::appendFocus(Scene* scene, DrawList& list) {
    Node* focus = shownFocus(scene);
    if (!focus) return;
    // The box is measured at drawing time, so the ring follows a button that moves or scales.
    m_ring.append(list, worldBox(*focus));
}

void KeyNavigator::clear() {
    // Held presses are forgotten without ending their touches; a release arriving later finds no
    // entry and is ignored.
    m_held.clear();
    m_scene = WeakHandle<Scene>();
    m_focus = WeakHandle<Node>();
    m_keyMode = false;
    m_movedHere = false;
    m_ring.releasePicture();
}

}  // namespace engine
