// One touch of a batch: an id stable from began to ended, and where it is.
// Touch objects belong to the dispatch; handlers must not keep them after returning.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    // location in design coordinates (origin bottom left, y up); designHeight is the visible height.
    static Touch* create(int id, const Vec2& location, float designHeight);

    int id() const { return m_id; }
    // Design coordinates: origin at the bottom left, y up.
    Vec2 location() const { return m_location; }
    // View coordinates: design points from the top left of the design area, y down.
    Vec2 locationInView() const { return {m_location.x, m_designHeight - m_location.y}; }

protected:
    Touch(int id, const Vec2& location, float designHeight);

private:
    int m_id;
    Vec2 m_location;
    float m_designHeight;
};

}  // namespace engine
