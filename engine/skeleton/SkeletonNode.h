// A node that shows one armature of the skeleton data store and plays its movements.
// Playback advances only in this node's own per-frame update (so it stands still before entry and
// while paused); creating a node reads no storage and parses nothing.
//
// Size and box: the content size is the box around the parts displayed in the current pose; the
// armature's origin lies at the centre of the content, and with the anchor (0.5, 0.5) on the
// node's position. boundingBox() is the box around the displayed parts under the node's position,
// scale and rotation, in the parent's coordinates. The node's opacity and colour apply to every
// part it draws (not to its children).
//
// Movement events follow SkeletonPlayback's timing: at most one per update, never from play(),
// Start never together with Complete or LoopComplete.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/skeleton/MovementEvent.h"
#include "engine/skeleton/SkeletonPlayback.h"

namespace engine {

class SkeletonNode : public Node {
public:
    // Called from the node's update with the node, the event and the movement's name. It may
    // replace the scene, remove or release the node (the node stays alive until it returns) and
    // play another movement.
    using MovementEventCallback = std::function<void(SkeletonNode*, MovementEvent, const std::string&)>;

    // An armature of the shared data store. An unknown name gives an empty node (nothing shown,
    // nothing played) and one log line.
    static SkeletonNode* create(const std::string& armatureName);

    // Plays a movement with the data's blend-in and loop setting, from the next update on. An
    // unknown name: one log line and the current movement goes on.
    void play(const std::string& movementName);
    void setMovementEventCallback(MovementEventCallback callback) { m_callback = std::move(callback); }

    const std::string& armatureName() const { return m_armatureName; }
    bool hasArmature() const { return m_playback.armature() != nullptr; }
    const SkeletonPlayback& playback() const { return m_playback; }

    void onEnter() override;
    void update(float dt) override;
    Rect boundingBox() const override;
    void draw(DrawList& list, const AffineTransform& toWorld) override;

protected:
    SkeletonNode(std::string armatureName, std::shared_ptr<const SkeletonArmature> armature);

private:
    // The displayed parts' box in this node's content coordinates.
    Rect contentBox() const;

    std::string m_armatureName;
    SkeletonPlayback m_playback;
    MovementEventCallback m_callback;
};

}  // namespace engine
