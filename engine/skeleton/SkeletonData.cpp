/*
 * Turns keyframe tracks into the pose of one part at a given frame. evaluatePartPose() picks the
 * keyframes around the frame and leaves the mixing to blendPoses(), then settles the picture
 * itself, since pictures switch at keyframes and are not interpolated.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

namespace engine {

const SkeletonMovement* SkeletonArmature::findMovement(const std::string& movementName) const {
    for (const SkeletonMovement& movement : movements) {
        // The first match wins; the pointer refers into movements and lives only as long as the
        // armature.
        if (movement.name == movementName) return &movement;
    }
    return nullptr;
}

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

SkeletonPose blendPoses(const SkeletonPose& a, const SkeletonPose& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    SkeletonPose out;
    out.x = lerp(a.x, b.x, t);
    out.y = lerp(a.y, b.y, t);
    out.scaleX = lerp(a.scaleX, b.scaleX, t);
    out.scaleY = lerp(a.scaleY, b.scaleY, t);
    out.opacity = lerp(a.opacity, b.opacity, t);
    out.picture = a.picture;
    return out;
}

SkeletonPose evaluatePartPose(const SkeletonArmature& armature, const SkeletonMovement& movement,
                              int partIndex, double frame) {
    const SkeletonPart& part = armature.parts[static_cast<size_t>(partIndex)];
    const int trackIndex = movement.trackOfPart[static_cast<size_t>(partIndex)];
    // A part the movement does not animate.
    if (trackIndex < 0) return part.rest;
    const std::vector<SkeletonKeyframe>& keys = movement.tracks[static_cast<size_t>(trackIndex)].keys;

    if (frame < keys.front().frame) {
        SkeletonPose pose = keys.front().pose;
        pose.picture = part.rest.picture;  // no keyframe has named a picture yet
        return pose;
    }
    // First keyframe whose frame lies beyond `frame`; the one before it is in force.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const SkeletonKeyframe& k) { return f < k.frame; });
    // The frame is not before the first key, so next is never begin(). With keys at 0, 10 and 20,
    // frame 15 gives current 10, next 20 and t = 0.5.
    const SkeletonKeyframe& current = *(next - 1);
    if (next == keys.end()) return current.pose;
    const float t = static_cast<float>((frame - current.frame) / (next->frame - current.frame));
    SkeletonPose pose = blendPoses(current.pose, next->pose, t);
    // Just before the next key, t can round up to 1.0f and blendPoses() would return the next
    // picture too early.
    pose.picture = current.pose.picture;
    return pose;
}

}  // namespace engine
