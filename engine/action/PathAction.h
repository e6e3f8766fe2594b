// Base of the movement actions (move to, move by, jump to) and of their additive rule: each
// contributes only the change of its own path since its last step, on top of wherever the node
// stands now, so two movements at once add up. With no outside change it lands exactly on its end.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

class PathAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    explicit PathAction(float durationSeconds);
    // The end point, given the start point; called once at start.
    virtual Vec2 endPoint(const Vec2& start) const = 0;
    // Offset from the start at progress t (0 at t = 0).
    virtual Vec2 pathAt(float t) const = 0;
    const Vec2& startPoint() const { return m_start; }
    const Vec2& end() const { return m_end; }

private:
    Vec2 m_start;
    Vec2 m_end;
    Vec2 m_shift;    // how far others (actions or code) moved the node since the start
    Vec2 m_lastSet;  // where this action last put the node
};

}  // namespace engine
