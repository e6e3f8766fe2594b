// Moves a node by a displacement over a duration, in a straight line (additive; see PathAction).
#pragma once

#include "engine/action/PathAction.h"

namespace engine {

class MoveBy : public PathAction {
public:
    static MoveBy* create(float durationSeconds, const Vec2& displacement);

protected:
    MoveBy(float durationSeconds, const Vec2& displacement);
    Vec2 endPoint(const Vec2& start) const override { return start + m_displacement; }
    Vec2 pathAt(float t) const override { return m_displacement * t; }

private:
    Vec2 m_displacement;
};

}  // namespace engine
