/*
 * Copies the quads of each drawn frame by value, so the record stays readable after the draw list
 * and its textures are gone; each frame replaces the one before it.
 */
#include "engine/services/RecordingRenderer.h"

#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

void RecordingRenderer::drawFrame(const DrawList& frame) {
    ++m_frameCount;
    m_lastDesignSize = frame.designSize;
    m_lastFrame.clear();
    m_lastFrame.reserve(frame.quads().size());
    for (const DrawQuad& q : frame.quads()) {
        RecordedQuad r;
        r.solid = q.texture == nullptr;
        r.textureId = q.texture ? q.texture->id() : 0;
        for (int i = 0; i < 4; ++i) r.corners[i] = q.corners[i];
        r.color = q.color;
        r.opacity = q.opacity;
        m_lastFrame.push_back(r);
    }
}

}  // namespace engine
