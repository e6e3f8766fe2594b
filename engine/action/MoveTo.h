// Moves a node to a point over a duration, in a straight line. The displacement (target minus
// start) is fixed at start; alongside another movement it adds up and so ends off the target.
#pragma once

#include "engine/action/PathAction.h"

namespace engine {

class MoveTo : public PathAction {
public:
    static MoveTo* create(float durationSeconds, const Vec2& target);

protected:
    MoveTo(float durationSeconds, const Vec2& target);
    Vec2 endPoint(const Vec2&) const override { return m_target; }
    Vec2 pathAt(float t) const override { return (m_target - startPoint()) * t; }

private:
    Vec2 m_target;
};

}  // namespace engine
