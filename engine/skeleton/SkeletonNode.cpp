/*
 * Ties a playback to the scene graph: time goes in through update(), and the resulting pose comes
 * out as content size, bounding box and textured quads. The armature is looked up once at creation
 * and held from then on. Each update advances the playback, then resizes the node, then calls the
 * callback, so the callback sees the new pose and size.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/DrawList.h"
#include "engine/skeleton/SkeletonDataStore.h"

namespace engine {

SkeletonNode* SkeletonNode::create(const std::string& armatureName) {
    std::shared_ptr<const SkeletonArmature> armature = SkeletonDataStore::shared().armature(armatureName);
    if (!armature) ENGINE_LOGW("skeleton: no animation \"%s\" is loaded; the node stays empty", armatureName.c_str());
    auto* node = new SkeletonNode(armatureName, std::move(armature));
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The playback's constructor has already set the rest pose, so its box is valid before any
    // update.
    node->setContentSize(node->m_playback.box().size);
    node->autorelease();
    return node;
}

SkeletonNode::SkeletonNode(std::string armatureName, std::shared_ptr<const SkeletonArmature> armature)
    : m_armatureName(std::move(armatureName)), m_playback(std::move(armature)) {}

void SkeletonNode::play(const std::string& movementName) {
    (void)m_playback.play(movementName);  // an unknown name is logged and changes nothing
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    if (!isUpdateScheduled()) scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    const std::optional<MovementEvent> event = m_playback.advance(dt);
    setContentSize(m_playback.box().size);
    if (!event || !m_callback) return;
    // The callback may release this node (a scene change, a removal) or replace itself: hold both.
    RefPtr<SkeletonNode> self(this);
    const MovementEventCallback callback = m_callback;
    // Copied before the call, because a callback that plays another movement changes movement().
    // It is not null here: events arise only after a successful play.
    const std::string movementName = m_playback.movement()->name;
    callback(this, *event, movementName);
}

Rect SkeletonNode::contentBox() const {
    const Rect& box = m_playback.box();
    const Size& size = contentSize();
    // A box at (-30, -10) sized 100 x 40 gives a centre of (50, 20), hence a rectangle at (20,
    // 10).
    return Rect(size.width * 0.5f + box.origin.x, size.height * 0.5f + box.origin.y, box.size.width,
                box.size.height);
}

Rect SkeletonNode::boundingBox() const { return nodeToParentTransform().applyToRect(contentBox()); }

void SkeletonNode::draw(DrawList& list, const AffineTransform& toWorld) {
    const SkeletonArmature* armature = m_playback.armature();
    if (!armature) return;
    const Size& size = contentSize();
    const Vec2 origin(size.width * 0.5f, size.height * 0.5f);
    for (const int part : armature->drawOrder) {
        if (!m_playback.isPartDisplayed(part)) continue;
        Rect local = m_playback.partBox(part);
        local.origin += origin;
        // Both opacities run to 255: 200 for the part and 128 for the node give 100.4, drawn as
        // 100.
        const float alpha = m_playback.pose()[static_cast<size_t>(part)].opacity * static_cast<float>(opacity()) / 255.0f;
        list.addTexturedQuad(m_playback.partTexture(part), toWorld, local, color(),
                             static_cast<std::uint8_t>(std::lround(alpha)));
    }
}

}  // namespace engine
