/*
 * Takes a movement through blend-in, playing and finished, and derives the pose and its box from
 * the clock. play() sets the phase and resets the clock; advance() moves it, lets reachEnds() wrap
 * or stop the movement, picks the event and then rebuilds the pose. Ends reached are stored as
 * pending, so one that cannot be reported at once waits for a later advance. Pose and box change
 * only in the constructor and in advance(), so they agree between calls.
 */
#include "engine/skeleton/SkeletonPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Steps of 1/60 s in single precision do not add up to whole frames exactly.
constexpr double kFrameEpsilon = 1e-3;
// Loop ends waiting to be reported; only reached when steps are longer than the movement.
constexpr int kMaxPendingLoopEnds = 2;

}  // namespace

const char* movementEventName(MovementEvent event) {
    switch (event) {
        case MovementEvent::Start: return "start";
        case MovementEvent::Complete: return "complete";
        case MovementEvent::LoopComplete: return "loop complete";
    }
    return "?";
}

SkeletonPlayback::SkeletonPlayback(std::shared_ptr<const SkeletonArmature> armature)
    : m_armature(std::move(armature)) {
    // updatePose() writes by index, so the pose needs its full size first.
    if (m_armature) m_pose.resize(m_armature->parts.size());
    updatePose();
}

bool SkeletonPlayback::play(const std::string& movementName) {
    if (!m_armature) {
        ENGINE_LOGW("skeleton: cannot play \"%s\" on an animation without data", movementName.c_str());
        return false;
    }
    const SkeletonMovement* movement = m_armature->findMovement(movementName);
    if (!movement) {
        ENGINE_LOGW("skeleton: animation \"%s\" has no movement \"%s\"", m_armature->name.c_str(),
                    movementName.c_str());
        return false;
    }
    m_movement = movement;
    m_phase = Phase::Blending;
    m_blendElapsedFrames = 0.0;
    m_timeFrames = 0.0;
    // Events still owed to the movement that is replaced belong to it, not to the new one.
    m_pendingLoopEnds = 0;
    m_completePending = false;
    // The pose may itself be halfway through a blend; starting from it avoids a jump when one
    // movement interrupts another.
    m_blendFrom = m_pose;
    return true;
}

void SkeletonPlayback::reachEnds() {
    const double length = m_movement->frames;
    if (m_timeFrames + kFrameEpsilon < length) return;
    if (m_movement->loop) {
        // Removes all whole loops at once: with a length of 30, a time of 95 becomes 5 and counts
        // as one end.
        m_timeFrames -= length * std::floor((m_timeFrames + kFrameEpsilon) / length);
        // The tolerance can wrap slightly early: 29.9995 of 30 leaves -0.0005, which becomes 0.
        m_timeFrames = std::max(0.0, m_timeFrames);
        m_pendingLoopEnds = std::min(m_pendingLoopEnds + 1, kMaxPendingLoopEnds);
    } else {
        m_timeFrames = length;
        m_phase = Phase::Finished;
        // The Finished phase no longer calls reachEnds(), so this is set once per play.
        m_completePending = true;
    }
}

std::optional<MovementEvent> SkeletonPlayback::advance(float dtSeconds) {
    // NaN and infinity count as 0 too. A zero step can still report a pending end, or Start when
    // there is no blend-in.
    const double frames = std::isfinite(dtSeconds) && dtSeconds > 0.0f ? dtSeconds * kFramesPerSecond : 0.0;
    std::optional<MovementEvent> event;
    if (m_phase == Phase::Blending) {
        m_blendElapsedFrames += frames;
        const double blend = m_movement->blendFrames;
        if (m_blendElapsedFrames + kFrameEpsilon >= blend) {
            m_phase = Phase::Playing;
            // With a blend-in of 5 frames and 7 elapsed, the movement begins at frame 2. The max
            // covers a blend-in that ended within the tolerance, such as 4.9995 of 5.
            m_timeFrames = std::max(0.0, m_blendElapsedFrames - blend);
            event = MovementEvent::Start;
            reachEnds();
        }
    } else if (m_phase == Phase::Playing) {
        m_timeFrames += frames;
        reachEnds();
    }
    if (!event && m_pendingLoopEnds > 0) {
        --m_pendingLoopEnds;
        event = MovementEvent::LoopComplete;
    } else if (!event && m_completePending) {
        m_completePending = false;
        event = MovementEvent::Complete;
    }
    updatePose();
    return event;
}

void SkeletonPlayback::updatePose() {
    m_box = Rect();
    if (!m_armature) return;
    const size_t partCount = m_armature->parts.size();
    for (size_t i = 0; i < partCount; ++i) {
        const int part = static_cast<int>(i);
        switch (m_phase) {
            case Phase::Idle: m_pose[i] = m_armature->parts[i].rest; break;
            case Phase::Blending: {
                // The target stays at frame 0 for the whole blend-in; the movement's own time does
                // not run yet.
                const SkeletonPose target = evaluatePartPose(*m_armature, *m_movement, part, 0.0);
                const double blend = m_movement->blendFrames;
                // 3 of 12 blend frames give 0.25. The test for zero keeps the division valid.
                const float t = blend > 0.0 ? static_cast<float>(std::min(1.0, m_blendElapsedFrames / blend)) : 1.0f;
                m_pose[i] = blendPoses(m_blendFrom[i], target, t);
                break;
            }
            case Phase::Playing:
            case Phase::Finished: m_pose[i] = evaluatePartPose(*m_armature, *m_movement, part, m_timeFrames); break;
        }
    }
    // The first displayed part sets the bounds. Growing them from 0 would pull in the origin: a
    // part spanning 10 to 20 would give 0 to 20.
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < partCount; ++i) {
        const int part = static_cast<int>(i);
        if (!isPartDisplayed(part)) continue;
        const Rect r = partBox(part);
        if (!any) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            any = true;
        } else {
            minX = std::min(minX, r.getMinX());
            minY = std::min(minY, r.getMinY());
            maxX = std::max(maxX, r.getMaxX());
            maxY = std::max(maxY, r.getMaxY());
        }
    }
    if (any) m_box = Rect(minX, minY, maxX - minX, maxY - minY);
}

Texture* SkeletonPlayback::partTexture(int partIndex) const {
    if (!m_armature) return nullptr;
    const int picture = m_pose[static_cast<size_t>(partIndex)].picture;
    // Parsed data has picture paths but no textures until they are loaded, so an index can lie
    // past the end of the list.
    if (picture < 0 || static_cast<size_t>(picture) >= m_armature->textures.size()) return nullptr;
    return m_armature->textures[static_cast<size_t>(picture)].get();
}

bool SkeletonPlayback::isPartDisplayed(int partIndex) const {
    const SkeletonPose& p = m_pose[static_cast<size_t>(partIndex)];
    // Rounded as for drawing: a blended opacity of 0.4 counts as hidden, 0.5 as shown.
    if (std::lround(p.opacity) <= 0 || p.scaleX <= 0.0f || p.scaleY <= 0.0f) return false;
    const Texture* texture = partTexture(partIndex);
    if (!texture) return false;
    const Size size = texture->contentSize();
    return size.width > 0.0f && size.height > 0.0f;
}

Rect SkeletonPlayback::partBox(int partIndex) const {
    const SkeletonPose& p = m_pose[static_cast<size_t>(partIndex)];
    const Texture* texture = partTexture(partIndex);
    if (!texture) return Rect(p.x, p.y, 0, 0);
    const Size size = texture->contentSize();
    const float w = size.width * p.scaleX;
    const float h = size.height * p.scaleY;
    // The pose's position is the centre of the part: a 40 x 20 texture at scale 0.5 and position
    // (10, 10) gives a box at (0, 5) sized 20 x 10.
    return Rect(p.x - w * 0.5f, p.y - h * 0.5f, w, h);
}

}  // namespace engine
