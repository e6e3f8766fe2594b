#include "engine/backends/web/WebFrameSchedule.h"

#include <algorithm>

namespace engine {

bool WebFrameSchedule::due(double nowMs) {
    if (!m_started) {
        m_started = true;
        m_nextMs = nowMs;
    }
    return nowMs + kEarlyToleranceMs >= m_nextMs;
}

void WebFrameSchedule::frameDone(double doneMs) {
    // One interval after this frame's scheduled start, or now when the frame ran past that.
    m_nextMs = std::max(m_nextMs + m_intervalMs, doneMs - kEarlyToleranceMs);
}

}  // namespace engine
