// A renderer for tests and headless runs: keeps a copy of the last frame's quads and counts
// frames. It draws nothing and keeps no texture alive (it records texture ids and sizes).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/services/Renderer.h"

namespace engine {

struct RecordedQuad {
    bool solid = false;
    std::uint64_t textureId = 0;  // 0 for a solid quad
    Vec2 corners[4];
    Color3B color;
    std::uint8_t opacity = 255;
};

class RecordingRenderer : public Renderer {
public:
    void drawFrame(const DrawList& frame) override;

    int frameCount() const { return m_frameCount; }
    const std::vector<RecordedQuad>& lastFrame() const { return m_lastFrame; }
    Size lastDesignSize() const { return m_lastDesignSize; }

private:
    int m_frameCount = 0;
    std::vector<RecordedQuad> m_lastFrame;
    Size m_lastDesignSize;
};

// Draws nothing at all.
class NullRenderer : public Renderer {
public:
    void drawFrame(const DrawList&) override {}
};

}  // namespace engine
