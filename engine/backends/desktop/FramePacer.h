// Paces the desktop's frames to the frame interval on a tick counter: the scheduled starts of
// two frames are never closer than one interval, so the game never runs faster than 60 frames
// per second, whatever the display's refresh rate. A late frame moves the schedule instead of
// being made up by hurried frames. Pure arithmetic on ticks handed in; it reads no clock.
#pragma once

#include <cstdint>

namespace engine {

class FramePacer {
public:
    // ticksPerSecond: the counter's frequency; startTicks: the counter when the first frame starts.
    FramePacer(std::uint64_t ticksPerSecond, double frameIntervalSeconds, std::uint64_t startTicks);

    // Called when a frame's work is done, at nowTicks: the tick at which the next frame starts
    // (wait until then). One interval after this frame's scheduled start, or now when the frame
    // ran past that.
    std::uint64_t nextFrameStart(std::uint64_t nowTicks);
    // The interval in ticks, rounded up so that rounding can only slow the game down.
    std::uint64_t frameTicks() const { return m_frameTicks; }

private:
    std::uint64_t m_frameTicks;
    std::uint64_t m_scheduled;
};

}  // namespace engine
