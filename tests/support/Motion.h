// Where a timed motion must stand a number of frames into it, worked out from its formula alone:
// the linear share of a move or a fade, and the arc of a jump. Tests compare the nodes of a scene
// with these, frame by frame, to pin the shape of a motion and not only where it ends.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"

namespace testsupport {

// Position and opacity tolerances of a motion table: float rounding, never a frame's worth.
constexpr float kMotionTolerancePoints = 0.01f;
constexpr int kFadeToleranceSteps = 1;

// The share of a motion of durationSeconds done after `frames` frames of 1/60 s (0 to 1).
inline double motionProgress(int frames, double durationSeconds) {
    return std::clamp(static_cast<double>(frames) / 60.0 / durationSeconds, 0.0, 1.0);
}

// A move in a straight line at progress t.
inline engine::Vec2 lineAt(const engine::Vec2& from, const engine::Vec2& to, double t) {
    return {static_cast<float>(from.x + (to.x - from.x) * t),
            static_cast<float>(from.y + (to.y - from.y) * t)};
}

// One jump: the straight-line point plus 4 * height * t * (1 - t) upward.
inline engine::Vec2 jumpAt(const engine::Vec2& from, const engine::Vec2& to, double heightPoints, double t) {
    const engine::Vec2 line = lineAt(from, to, t);
    return {line.x, static_cast<float>(line.y + 4.0 * heightPoints * t * (1.0 - t))};
}

// A fade's opacity at progress t.
inline int fadeAt(int from, int to, double t) {
    return static_cast<int>(std::lround(from + (to - from) * t));
}

}  // namespace testsupport
