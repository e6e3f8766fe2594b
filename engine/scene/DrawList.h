// One frame's drawing, in design points (origin bottom left, y up), back to front.
// Nodes append quads while the director visits the scene; renderers only read it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture;

struct DrawQuad {
    // Null for a solid quad (the fade's black cover); otherwise the picture to draw.
    // Valid only while the renderer handles the frame: copy what must outlive it.
    const Texture* texture = nullptr;
    // Corners in design points: bottom left, bottom right, top right, top left.
    Vec2 corners[4];
    // Texture coordinates of those corners' picture area: fractions, origin at the picture's
    // top left (row 0 of the pixels), so the full picture is {0, 0, 1, 1}.
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Color3B color = Color3B::WHITE;  // multiplies the picture's colour (or is the solid colour)
    std::uint8_t opacity = 255;      // multiplies the picture's alpha
};

class DrawList {
public:
    // A picture covering localRect of a node, mapped by toWorld.
    void addTexturedQuad(const Texture* texture, const AffineTransform& toWorld, const Rect& localRect,
                         Color3B color, std::uint8_t opacity, const Rect& uv = Rect(0, 0, 1, 1));
    // A single-coloured quad (no picture).
    void addSolidQuad(const AffineTransform& toWorld, const Rect& localRect, Color3B color,
                      std::uint8_t opacity);

    const std::vector<DrawQuad>& quads() const { return m_quads; }
    void clear() { m_quads.clear(); }

    // The design rectangle (480 x visible height) and how it maps onto the surface:
    // pixel = (x * pixelsPerPoint, surfaceHeightPixels - y * pixelsPerPoint) from the top left,
    // so the sub-point excess of the rounded height is cut at the top.
    Size designSize;
    int surfaceWidthPixels = 0;
    int surfaceHeightPixels = 0;
    float pixelsPerPoint = 1.0f;

private:
    std::vector<DrawQuad> m_quads;
};

}  // namespace engine
