/*
 * Inverts a transform and finds the bounding box of a mapped rectangle, as plain arithmetic on
 * values with no shared state.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float inv = 1.0f / det;
    // Scale 2 with tx 10 has det 4, so the inverse has a = 0.5 and tx = -5: x = 3 maps to 16 and
    // back to 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme one.
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMaxX(), r.getMaxY()}), apply({r.getMinX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
