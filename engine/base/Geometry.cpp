/*
 * Writes the geometry and colour values as readable text; a rectangle reuses the point and size
 * forms, as in {(1, 2) [3 x 4]}.
 */
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Vec2& v) { return os << "(" << v.x << ", " << v.y << ")"; }

std::ostream& operator<<(std::ostream& os, const Size& s) {
    return os << "[" << s.width << " x " << s.height << "]";
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.origin << " " << r.size << "}";
}

std::ostream& operator<<(std::ostream& os, const Color3B& c) {
    // Without the casts the 8-bit channels would print as characters.
    return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

}  // namespace engine
