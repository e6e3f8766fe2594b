// Jumps a node to a target along arcs: at progress t it stands on the straight line from start to
// target plus 4 * height * f * (1 - f) upward, f being the progress within the current jump; with
// one jump the arc's top is the height above the line at half time. Additive (see PathAction).
#pragma once

#include "engine/action/PathAction.h"

namespace engine {

class JumpTo : public PathAction {
public:
    static JumpTo* create(float durationSeconds, const Vec2& target, float heightPoints, int jumps);

protected:
    JumpTo(float durationSeconds, const Vec2& target, float heightPoints, int jumps);
    Vec2 endPoint(const Vec2&) const override { return m_target; }
    Vec2 pathAt(float t) const override;

private:
    Vec2 m_target;
    float m_height;
    int m_jumps;
};

}  // namespace engine
