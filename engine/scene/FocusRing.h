// Draws the key focus: a ring with rounded corners around a rectangle, amber with a soft golden
// glow outside and a hair of the game's ink inside, so that it reads on the dark night sky, on
// the evening gradient and on the cream windows alike.
// It only appends quads to a draw list; it never looks at the scene.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class DrawList;
class Texture;

class FocusRing {
public:
    FocusRing();
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // A ring around `around` (design points, the scene's coordinates), a few points outside it.
    void append(DrawList& list, const Rect& around, std::uint8_t opacity = 255);
    // Drops the ring's picture (made again when next drawn).
    void releasePicture();

private:
    RefPtr<Texture> m_texture;  // made at the first ring drawn
};

}  // namespace engine
