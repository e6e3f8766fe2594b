// The in-memory form of skeleton animation data (see FORMAT.md): armatures, their parts and movements.
// Immutable once loaded; nodes share it and evaluate poses from it without touching storage.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"

namespace engine {

// What one part shows at one moment. Opacity stays a float so blends and interpolation keep
// their precision; it is rounded when drawn.
struct SkeletonPose {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 255.0f;
    int picture = -1;  // index into SkeletonArmature::pictures, -1 for none
};

struct SkeletonKeyframe {
    int frame = 0;
    SkeletonPose pose;  // pose.picture is the picture in force from this keyframe on
};

struct SkeletonTrack {
    int part = 0;  // index into SkeletonArmature::parts
    std::vector<SkeletonKeyframe> keys;  // non-empty, frames strictly increasing
};

struct SkeletonMovement {
    std::string name;
    int frames = 1;       // length in animation frames, >= 1
    int blendFrames = 0;  // blend-in length in animation frames, >= 0
    bool loop = false;
    std::vector<SkeletonTrack> tracks;
    std::vector<int> trackOfPart;  // part index -> index into tracks, -1 when the part has no track
};

struct SkeletonPart {
    std::string name;
    int z = 0;
    SkeletonPose rest;  // rest.picture is the part's own picture
};

struct SkeletonArmature {
    std::string name;
    std::vector<SkeletonPart> parts;
    std::vector<int> drawOrder;  // part indices sorted by z, list order among equal z
    std::vector<SkeletonMovement> movements;
    // Picture paths: relative to the data file's folder after parsing, relative to the resource
    // folder once the data store has resolved them.
    std::vector<std::string> pictures;
    // Parallel to pictures; filled by the data store (null for a picture that failed to load).
    std::vector<RefPtr<Texture>> textures;

    // nullptr when the armature has no movement of that name.
    const SkeletonMovement* findMovement(const std::string& movementName) const;
};

struct SkeletonFileData {
    int frameRate = 60;
    std::vector<SkeletonArmature> armatures;
};

// The pose of part `partIndex` at `frame` (animation frames from the movement's start): linear
// between keyframes, the first keyframe before it, the last after it; parts without a track keep
// their rest pose.
SkeletonPose evaluatePartPose(const SkeletonArmature& armature, const SkeletonMovement& movement,
                              int partIndex, double frame);

// Linear blend of two poses, t from 0 (a) to 1 (b); the picture switches to b's at t = 1.
SkeletonPose blendPoses(const SkeletonPose& a, const SkeletonPose& b, float t);

}  // namespace engine
