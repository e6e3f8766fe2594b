/*
 * Turns rectangles in node coordinates into quads in design points and appends them in call order,
 * which is the drawing order. Each corner is transformed on its own, so a rotated or skewed node
 * keeps its true outline.
 */
#include "engine/scene/DrawList.h"

namespace engine {

namespace {

DrawQuad makeQuad(const AffineTransform& toWorld, const Rect& r) {
    DrawQuad q;
    q.corners[0] = toWorld.apply({r.getMinX(), r.getMinY()});
    q.corners[1] = toWorld.apply({r.getMaxX(), r.getMinY()});
    q.corners[2] = toWorld.apply({r.getMaxX(), r.getMaxY()});
    q.corners[3] = toWorld.apply({r.getMinX(), r.getMaxY()});
    return q;
}

}  // namespace

void DrawList::addTexturedQuad(const Texture* texture, const AffineTransform& toWorld, const Rect& localRect,
                               Color3B color, std::uint8_t opacity, const Rect& uv) {
    DrawQuad q = makeQuad(toWorld, localRect);
    q.texture = texture;
    q.uv = uv;
    q.color = color;
    q.opacity = opacity;
    m_quads.push_back(q);
}

void DrawList::addSolidQuad(const AffineTransform& toWorld, const Rect& localRect, Color3B color,
                            std::uint8_t opacity) {
    // The texture stays null, which marks the quad as solid for a renderer.
    DrawQuad q = makeQuad(toWorld, localRect);
    q.color = color;
    q.opacity = opacity;
    m_quads.push_back(q);
}

}  // namespace engine
