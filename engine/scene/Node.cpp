/*
 * Keeps the scene tree and the per-node state for transforms, actions, updates and drawing. A
 * parent holds counted references to its children, while a child points back with a raw pointer
 * that is cleared on removal or when the parent dies. Entering and leaving the stage spread down
 * the tree, and those walks, like cleanup and action stepping, use copies because the calls they
 * make may change the lists. Frame numbers from the director decide when a new action or update
 * first takes part.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/TouchAllAtOnceListener.h"

namespace engine {
namespace {

// Shared by all nodes and raised on each add, so a child added again gets a newer number; 0 means
// never added.
std::uint64_t g_nextOrderOfArrival = 1;

}  // namespace

Node::Node()
    : m_parent(nullptr),
      m_position(0.0f, 0.0f),
      m_anchorPoint(0.0f, 0.0f),
      m_contentSize(0.0f, 0.0f),
      m_scaleX(1.0f),
      m_scaleY(1.0f),
      m_rotationDegrees(0.0f),
      m_color(Color3B::WHITE),
      m_opacity(255),
      m_visible(true),
      m_running(false),
      m_paused(false),
      m_actionsPaused(false),
      m_updateScheduled(false),
      m_tag(kNoTag),
      m_zOrder(0),
      m_keyRoles(0),
      m_orderOfArrival(0),
      m_activeFromFrame(0),
      m_updateFromFrame(0),
      m_updateEnterFrame(0) {}

// Children held elsewhere outlive this node, so their back pointers are cleared. Neither onExit
// nor cleanup runs on them here.
Node::~Node() {
    for (auto& action : m_actions) action->stop();
    for (auto& child : m_children) child->m_parent = nullptr;
}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

// The null tests let a null child reach the full overload, which logs it, instead of being
// dereferenced here.
void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kNoTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kNoTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        ENGINE_LOGW("node: a null child was not added");
        return;
    }
    ENGINE_ASSERT(child->m_parent == nullptr, "the child already has a parent");
    ENGINE_ASSERT(child != this, "a node cannot be its own child");
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    child->m_orderOfArrival = g_nextOrderOfArrival++;
    // Keeps the list sorted by z-order, which visit() relies on. Equal values stay in order of
    // adding: a new 0 among 0, 0, 5 goes in at index 2.
    const auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                                     [](int z, const RefPtr<Node>& n) { return z < n->m_zOrder; });
    m_children.insert(at, RefPtr<Node>(child));
    // Set before onEnter, so an override can already reach its parent.
    child->m_parent = this;
    if (m_running) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    // kNoTag marks untagged nodes, so searching for it would match the first of them.
    if (tag == kNoTag) return nullptr;
    for (const auto& child : m_children)
        if (child->m_tag == tag) return child.get();
    return nullptr;
}

// Returns a copy whose references keep the children alive, so a caller may change the tree while
// looping over it.
std::vector<RefPtr<Node>> Node::children() const { return m_children; }

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // The parent's hold goes to the deferred-release pool, so a removed node that nothing else
    // holds lives to the end of the frame: a caller may still read it right after removing it.
    RefPtr<Node> keep(child);
    child->retain();
    child->autorelease();
    // Exit and cleanup run while the child is still linked, so overrides can still reach the
    // parent.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // Those calls may have changed the list and made the first iterator invalid, so the child is
    // looked up again.
    const auto again = std::find(m_children.begin(), m_children.end(), child);
    if (again != m_children.end()) m_children.erase(again);
    child->m_parent = nullptr;
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    for (const auto& child : children()) removeChild(child.get(), cleanup);
}

void Node::setPosition(const Vec2& position) { m_position = position; }

Vec2 Node::anchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

AffineTransform Node::nodeToParentTransform() const {
    float cosR = 1.0f, sinR = 0.0f;
    if (m_rotationDegrees != 0.0f) {
        const float radians = m_rotationDegrees * std::numbers::pi_v<float> / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform t;
    // Clockwise rotation on screen (y up), after scaling about the anchor point.
    t.a = cosR * m_scaleX;
    t.b = -sinR * m_scaleX;
    t.c = sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    const Vec2 anchor = anchorPointInPoints();
    // Chosen so that the anchor point lands on m_position. For size 100 by 40, anchor (0.5, 0.5),
    // scale 2, no rotation and position (200, 100), the anchor is (50, 20), so tx = 200 - 100 =
    // 100 and ty = 100 - 40 = 60.
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies on the left, so the node's own transform applies first and the
    // root's last. Nothing is cached; the cost grows with depth.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

// In the parent's coordinates, from this node's own content size; children that stick out are not
// counted.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return nodeToWorldTransform().inverted().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_LOGW("node: a null action was not run");
        return nullptr;
    }
    action->startWithTarget(this);
    // stepActions skips the action until this frame.
    action->setFirstStepFrame(Director::shared().firstFrameFor(Director::Phase::Actions));
    m_actions.emplace_back(action);
    return action;
}

void Node::removeAction(Action* action) {
    const auto it = std::find(m_actions.begin(), m_actions.end(), action);
    if (it != m_actions.end()) m_actions.erase(it);
}

void Node::stepActions(double dt, std::uint64_t frame) {
    if (m_actions.empty()) return;
    // A step may drop the last outside reference to this node, so it is held until the loop ends.
    RefPtr<Node> keep(this);
    // Steps may add or remove actions, which would invalidate a loop over the live list.
    const std::vector<RefPtr<Action>> snapshot = m_actions;
    for (const auto& action : snapshot) {
        // Tested before each action, because the previous one may have taken the node off stage or
        // paused it.
        if (!m_running || m_actionsPaused) return;
        // Stopped meanwhile (its target is cleared), or run during this step: skip.
        if (action->target() != this || action->firstStepFrame() > frame) continue;
        // removeAction drops an action without stopping it, so its target can still be this node;
        // the list itself must be checked too.
        if (std::find(m_actions.begin(), m_actions.end(), action) == m_actions.end()) continue;
        action->step(dt);
        if (action->isDone()) {
            removeAction(action.get());
            action->stop();
        }
    }
}

void Node::stopAllActions() {
    std::vector<RefPtr<Action>> stopped;
    // The list is emptied before the stops, so an action started by one of them stays in the new
    // list.
    stopped.swap(m_actions);
    for (auto& action : stopped) action->stop();
    // Lifts the action pause but leaves m_paused: on a paused node, actions added later can step
    // while isUpdateDue stays false.
    m_actionsPaused = false;
}

void Node::pause() {
    m_paused = true;
    m_actionsPaused = true;
}

void Node::resume() {
    m_paused = false;
    m_actionsPaused = false;
}

void Node::scheduleUpdate() {
    // A repeated call keeps the first start frame.
    if (m_updateScheduled) return;
    m_updateScheduled = true;
    m_updateFromFrame = Director::shared().firstFrameFor(Director::Phase::Updates);
}

void Node::unscheduleUpdate() { m_updateScheduled = false; }

void Node::unscheduleAllCallbacks() { unscheduleUpdate(); }

void Node::update(float) {}

// Both start frames must be reached: scheduled from frame 10 but entered for frame 14, the node is
// first due at 14.
bool Node::isUpdateDue(std::uint64_t frame) const {
    return m_updateScheduled && m_running && !m_paused && frame >= m_updateFromFrame && frame >= m_updateEnterFrame;
}

void Node::onEnter() {
    // Set before the children enter, so a child added meanwhile is entered by addChild; the loop's
    // tests skip those already running or moved away.
    m_running = true;
    m_activeFromFrame = Director::shared().firstFrameFor(Director::Phase::Actions);
    m_updateEnterFrame = Director::shared().firstFrameFor(Director::Phase::Updates);
    for (const auto& child : children())
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onExit() {
    m_running = false;
    for (const auto& child : children())
        if (child->m_parent == this && child->m_running) child->onExit();
}

// Covers the whole subtree. A node removed without cleanup keeps its actions, update schedule and
// listeners for when it is added again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    m_listeners.clear();
    for (const auto& child : children())
        if (child->m_parent == this) child->cleanup();
}

void Node::addTouchListener(TouchAllAtOnceListener* listener) {
    if (!listener) {
        ENGINE_LOGW("node: a null touch listener was not added");
        return;
    }
    m_listeners.emplace_back(listener);
}

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
    // A hidden node hides its whole subtree.
    if (!m_visible) return;
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    std::size_t i = 0;
    // Children with a negative z-order are drawn behind the node itself: with -1, 0 and 3 the
    // order is -1, this node, 0, 3.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit(list, toWorld);
    draw(list, toWorld);
    for (; i < m_children.size(); ++i) m_children[i]->visit(list, toWorld);
}

void Node::draw(DrawList&, const AffineTransform&) {}

}  // namespace engine
