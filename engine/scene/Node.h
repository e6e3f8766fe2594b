// The scene-graph node: a reference-counted tree with z order, tags, transform, opacity,
// actions, a per-frame update, touch listeners and the on-stage lifecycle.
// A node never steps its own actions or updates: the director does, once per frame, in a fixed order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/action/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/TouchAllAtOnceListener.h"

namespace engine {

class DrawList;

// Lifecycle, as the director drives it:
// - A node is "running" from onEnter() to onExit(). It enters when its scene starts running or,
//   when added to a running parent, inside addChild().
// - Actions run, updates scheduled and listeners added before the node runs are held and start
//   at its entry (they are never dropped and never advance before it).
// - cleanup() stops and discards every action, the per-frame update and the touch listeners of
//   the node and of every descendant; discarded call-back actions never run.
// - pause()/resume() act on this node only, never on its children. A node's actions form one
//   paused group: an action run on a paused node waits for resume(); stopAllActions() ends the
//   group, so actions run afterwards step at once although updates and listeners stay paused.
//   resume() on a node that is not paused changes nothing.
//
// Safe to construct over zeroed storage (every member is initialised by the constructor).
class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    // The node's own set-up; subclasses call their base's init() first. Returns success.
    virtual bool init();
    ~Node() override;

    // Children. Drawing (and the order of children()) is by z order, and children with equal
    // z in the order in which they were added, the later above. A null child is ignored with a
    // log line; adding a child that already has a parent is a programmer error.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // The first direct child with this tag, or nullptr (kNoTag finds nothing).
    Node* getChildByTag(int tag) const;
    // A snapshot of the direct children in drawing order; safe to walk while adding/removing.
    std::vector<RefPtr<Node>> children() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    Node* parent() const { return m_parent; }
    // Removes a direct child: it exits the stage if running, is cleaned up when asked, and the
    // parent hands its hold to the deferred-release pool (the child is destroyed at the end of
    // the frame unless something else holds it).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    // Transform. The position is where the anchor point lies in the parent's coordinates.
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& position() const { return m_position; }
    float positionX() const { return m_position.x; }
    float positionY() const { return m_position.y; }
    // Fractions of the content size; (0, 0) for plain nodes, scenes, layers and menus.
    void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    const Vec2& anchorPoint() const { return m_anchorPoint; }
    Vec2 anchorPointInPoints() const;
    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    const Size& contentSize() const { return m_contentSize; }
    // Uniform scale (reads scaleX).
    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    float scale() const { return m_scaleX; }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees) { m_rotationDegrees = degrees; }
    float rotation() const { return m_rotationDegrees; }

    // A hidden node and its descendants are not drawn and claim no touches; it is otherwise
    // still a child, tagged, and moved by its actions.
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // 0 to 255; applies to this node's own drawing only, never passed to children.
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t opacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& color() const { return m_color; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int zOrder() const { return m_zOrder; }
    // What the keys may do with this node (a KeyRole mask, KeyInput.h): a screen names its way
    // back, its pause and its sound switch, and the pictures it answers touches on.
    void setKeyRoles(unsigned roles) { m_keyRoles = roles; }
    unsigned keyRoles() const { return m_keyRoles; }

    // Maps between this node's content coordinates (0, 0 at the bottom left of its content)
    // and its parent's.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;  // world = the scene's (design) coordinates
    // The axis-aligned box around (0, 0, w, h) in the parent's coordinates.
    virtual Rect boundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // Actions. runAction changes nothing at once: the action takes its start state from the
    // node now and is first stepped in the director's next action step (this frame's, when
    // called before it). Returns the action; a null action is ignored with a log line.
    Action* runAction(Action* action);
    // Stops and discards this node's actions (not its children's); ends the paused group.
    void stopAllActions();
    int runningActionCount() const { return static_cast<int>(m_actions.size()); }

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // The per-frame update: update(dt) is called once per frame, while the node is running and
    // not paused, from the next update pass on.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Stops this node's own timers: the per-frame update (the engine has no other per-node timer).
    void unscheduleAllCallbacks();
    bool isUpdateScheduled() const { return m_updateScheduled; }
    // Called by the director's update pass; dt in seconds. Default does nothing.
    virtual void update(float dt);

    // Stage. Overrides must call the base version first (onEnter) / first (onExit).
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Registers an all-at-once touch listener with this node's scene-graph priority: active
    // while the node is running and not paused; removed by cleanup() or the node's destruction.
    void addTouchListener(TouchAllAtOnceListener* listener);
    const std::vector<RefPtr<TouchAllAtOnceListener>>& touchListeners() const { return m_listeners; }

    // Drawing. visit() appends this node and its visible descendants to the list back to front:
    // children with negative z, then draw(), then the others. draw() receives the node-to-world
    // transform of this node's content coordinates and appends the node's own quads only.
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
    virtual void draw(DrawList& list, const AffineTransform& toWorld);

    // Director bookkeeping (not for game code).
    std::vector<RefPtr<Action>> actionsSnapshot() const { return m_actions; }
    void stepActions(double dt, std::uint64_t frame);
    bool actionsPaused() const { return m_actionsPaused; }
    std::uint64_t activeFromFrame() const { return m_activeFromFrame; }
    // Whether the update pass of this frame calls update().
    bool isUpdateDue(std::uint64_t frame) const;

protected:
    Node();

private:
    void insertChild(Node* child, int zOrder, int tag);
    void detachChild(Node* child, bool cleanup);
    void removeAction(Action* action);

    Node* m_parent;
    std::vector<RefPtr<Node>> m_children;
    std::vector<RefPtr<Action>> m_actions;
    std::vector<RefPtr<TouchAllAtOnceListener>> m_listeners;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX;
    float m_scaleY;
    float m_rotationDegrees;
    Color3B m_color;
    std::uint8_t m_opacity;
    bool m_visible;
    bool m_running;
    bool m_paused;
    bool m_actionsPaused;
    bool m_updateScheduled;
    int m_tag;
    int m_zOrder;
    unsigned m_keyRoles;
    std::uint64_t m_orderOfArrival;
    std::uint64_t m_activeFromFrame;  // first frame in which held actions may step (set at entry)
    std::uint64_t m_updateFromFrame;   // first frame of the per-frame update
    std::uint64_t m_updateEnterFrame;  // first update frame after entry
};

}  // namespace engine
