// A 2D affine transform (x' = a x + c y + tx, y' = b x + d y + ty) in design points.
// Plain value type for node-to-parent and node-to-world mappings; no allocation.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) == this(other(p)).
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Inverse; a singular transform (scale 0) gives the identity's translation-free collapse to 0.
    AffineTransform inverted() const;
    // The axis-aligned box around the rectangle mapped through this transform.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace engine
