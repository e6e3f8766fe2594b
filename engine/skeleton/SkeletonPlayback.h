// The clock, event timing and pose of one skeleton animation, apart from the scene graph.
// Advances only when advance() is called (the node calls it from its own per-frame update); reads
// no clock and no storage.
//
// Timing, in animation frames at the data's 60 per second (dt seconds advance dt x 60 frames):
// - play() only records the request and snapshots the pose shown now as the blend-in's start.
// - Start is reported by the advance in which the blend-in frames have passed (the first advance
//   when there are none); time beyond the blend-in carries into the movement.
// - A non-looping movement reaching its last frame holds its last pose and reports Complete;
//   nothing follows. A looping one reports LoopComplete at each end of a loop and wraps.
// - An advance reports at most one event. An end that falls in the advance that reports Start (a
//   zero blend-in and a one-frame movement, or one huge step) waits for the next advance, so
//   Start is never reported together with Complete or LoopComplete. A single step that spans
//   several loops reports them as one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/MovementEvent.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonPlayback {
public:
    // Animation frames per second of every version-1 file.
    static constexpr double kFramesPerSecond = 60.0;

    // `armature` may be null: such a playback shows nothing and plays nothing.
    explicit SkeletonPlayback(std::shared_ptr<const SkeletonArmature> armature);

    // Starts `movementName` with the data's blend-in and loop setting. Unknown name: one log line,
    // false, and the current movement goes on.
    [[nodiscard]] bool play(const std::string& movementName);

    // Moves the clock by `dtSeconds` (negative counts as 0) and returns the event to report, if any.
    std::optional<MovementEvent> advance(float dtSeconds);

    const SkeletonArmature* armature() const { return m_armature.get(); }
    const SkeletonMovement* movement() const { return m_movement; }  // null before the first play
    // The displayed pose, one entry per part of the armature.
    const std::vector<SkeletonPose>& pose() const { return m_pose; }
    // Whether a part of the current pose shows anything, and its box around the armature's origin.
    bool isPartDisplayed(int partIndex) const;
    Rect partBox(int partIndex) const;
    // The box around every displayed part, around the armature's origin; zero when none shows.
    const Rect& box() const { return m_box; }
    // Texture of a part in the current pose (null when none).
    Texture* partTexture(int partIndex) const;

private:
    enum class Phase { Idle, Blending, Playing, Finished };

    void reachEnds();
    void updatePose();

    std::shared_ptr<const SkeletonArmature> m_armature;
    const SkeletonMovement* m_movement = nullptr;
    Phase m_phase = Phase::Idle;
    double m_blendElapsedFrames = 0.0;
    double m_timeFrames = 0.0;
    int m_pendingLoopEnds = 0;
    bool m_completePending = false;
    std::vector<SkeletonPose> m_blendFrom;
    std::vector<SkeletonPose> m_pose;
    Rect m_box;
};

}  // namespace engine
