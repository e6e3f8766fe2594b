/*
 * Advances a schedule of frame starts by one fixed interval per call.
 */
#include "engine/backends/desktop/FramePacer.h"

#include <cmath>

namespace engine {

FramePacer::FramePacer(std::uint64_t ticksPerSecond, double frameIntervalSeconds, std::uint64_t startTicks)
    : m_frameTicks(static_cast<std::uint64_t>(std::ceil(static_cast<double>(ticksPerSecond) * frameIntervalSeconds))),
      m_scheduled(startTicks) {
    // A zero interval would leave the schedule standing still.
    if (m_frameTicks == 0) m_frameTicks = 1;
}

std::uint64_t FramePacer::nextFrameStart(std::uint64_t nowTicks) {
    m_scheduled += m_frameTicks;
    // With an interval of 100 and a last start at 1000, finishing at 1130 starts the next frame at
    // 1130, and the one after at 1230 or later.
    if (nowTicks > m_scheduled) m_scheduled = nowTicks;
    return m_scheduled;
}

}  // namespace engine
