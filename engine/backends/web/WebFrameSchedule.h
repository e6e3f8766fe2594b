// Decides at each of the browser's animation frames whether a game frame runs: frames start at
// least one frame interval apart on their schedule, so a display faster than 60 Hz does not speed
// the game up, while a 60 Hz display whose frames come a little early or late still gets every
// one; a late frame moves the schedule instead of being made up by hurried frames (the desktop
// pacer's rule). Pure arithmetic on the times handed in; it reads no clock.
#pragma once

namespace engine {

class WebFrameSchedule {
public:
    // Animation frames come up to this early against the schedule and still run a frame.
    static constexpr double kEarlyToleranceMs = 4.0;

    explicit WebFrameSchedule(double frameIntervalMs) : m_intervalMs(frameIntervalMs) {}

    // At an animation frame: true when a game frame is due.
    bool due(double nowMs);
    // After the frame's work, at doneMs: the next frame's scheduled start.
    void frameDone(double doneMs);
    // The page was hidden: the next frame starts the schedule anew.
    void restart() { m_started = false; }

private:
    double m_intervalMs;
    double m_nextMs = 0;
    bool m_started = false;
};

}  // namespace engine
