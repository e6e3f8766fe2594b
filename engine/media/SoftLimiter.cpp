#include "engine/media/SoftLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Assert.h"

namespace engine {
namespace {

constexpr std::int32_t kUnity = 1 << 30;
constexpr double kFullScale = 32768.0;
// The release's smallest step: its exponential ends in a short straight rise that reaches unity
// exactly, at most 1.5 s from silence, under half a step of a full-scale sample per frame.
constexpr std::int64_t kLeastReleaseStep = kUnity / 65536;

double amplitude(double dbfs) {
    return std::pow(10.0, dbfs / 20.0);
}

}  // namespace

SoftLimiter::SoftLimiter(const SoftLimiterDef& def)
    : m_def(def),
      m_windowFrames(std::max(1, static_cast<int>(std::lround(def.lookAheadSeconds * def.sampleRate)))),
      m_threshold(amplitude(def.thresholdDbfs)),
      m_ceiling(amplitude(def.ceilingDbfs)) {
    ENGINE_ASSERT(def.channels > 0 && def.sampleRate > 0, "a limiter needs channels and a sample rate");
    ENGINE_ASSERT(def.inputGain > 0.0, "the limiter's input gain must be positive");
    ENGINE_ASSERT(m_threshold < m_ceiling && m_ceiling <= 1.0,
                  "the threshold must lie under the ceiling, "
                  "the ceiling at or under full scale");
    // Under full scale even for a ceiling of 0 dBFS: a sample at full scale is a clipped one. The
    // bend tends to half a step under the ceiling's sample, so that no rounding passes it.
    m_ceilingSample = std::min(32766, static_cast<int>(std::floor(m_ceiling * kFullScale)));
    m_ceiling = (m_ceilingSample - 0.5) / kFullScale;
    ENGINE_ASSERT(m_threshold < m_ceiling, "the threshold must lie under the ceiling");
    m_releaseCoefficient = 1.0 - std::exp(-1.0 / (std::max(def.releaseSeconds, 1e-6) * def.sampleRate));
    m_delay.assign(static_cast<std::size_t>(m_windowFrames) * static_cast<std::size_t>(def.channels), 0);
    m_minimum.resize(static_cast<std::size_t>(m_windowFrames));
    m_smoothing.resize(static_cast<std::size_t>(m_windowFrames));
    reset();
}

void SoftLimiter::reset() {
    m_frame = 0;
    std::fill(m_delay.begin(), m_delay.end(), std::int16_t{0});
    m_minimumFront = 0;
    m_minimumSize = 0;
    m_released = kUnity;
    std::fill(m_smoothing.begin(), m_smoothing.end(), kUnity);
    m_smoothingSum = static_cast<std::int64_t>(kUnity) * m_windowFrames;
    m_applied = kUnity;
    m_lowestApplied = kUnity;
    m_saturatedInput = 0;
}

double SoftLimiter::gain() const {
    return static_cast<double>(m_applied) / kUnity;
}

double SoftLimiter::lowestGain() const {
    return static_cast<double>(m_lowestApplied) / kUnity;
}

std::int32_t SoftLimiter::requiredGain(const std::int16_t* frame) {
    int peak = 0;
    for (int c = 0; c < m_def.channels; ++c) {
        const int x = frame[c];
        if (x == 32767 || x == -32768)
            ++m_saturatedInput;
        peak = std::max(peak, std::abs(x));
    }
    const double level = peak * m_def.inputGain / kFullScale;
    if (level <= m_threshold)
        return kUnity;
    // Above the threshold the peak bends along a tanh: continuous in level and slope at the
    // threshold, always under the ceiling, however loud the input.
    const double knee = m_ceiling - m_threshold;
    const double bent = m_threshold + knee * std::tanh((level - m_threshold) / knee);
    return std::min(kUnity - 1, static_cast<std::int32_t>(std::floor(bent / level * kUnity)));
}

void SoftLimiter::pushRequired(std::int32_t gain) {
    const std::size_t capacity = m_minimum.size();
    // The queue keeps the frames that can still be the window's minimum: increasing gains.
    while (m_minimumSize > 0 && m_minimum[(m_minimumFront + m_minimumSize - 1) % capacity].gain >= gain)
        --m_minimumSize;
    m_minimum[(m_minimumFront + m_minimumSize) % capacity] = WindowEntry{m_frame, gain};
    ++m_minimumSize;
    while (m_minimum[m_minimumFront].frame <= m_frame - m_windowFrames) {
        m_minimumFront = (m_minimumFront + 1) % capacity;
        --m_minimumSize;
    }
    const std::int32_t minimum = m_minimum[m_minimumFront].gain;

    // Down at once, up along an exponential that ends at unity exactly, so that a quiet passage
    // after a loud one is bit-exact again.
    if (minimum <= m_released) {
        m_released = minimum;
    } else {
        const auto step = static_cast<std::int64_t>((minimum - m_released) * m_releaseCoefficient);
        m_released = static_cast<std::int32_t>(
            std::min<std::int64_t>(minimum, m_released + std::max(kLeastReleaseStep, step)));
    }

    // Each released gain is at most the required gain of every frame of the window before it, so
    // the mean of the last window is at most that of the frame leaving the delay now.
    std::int32_t& slot = m_smoothing[static_cast<std::size_t>(m_frame % m_windowFrames)];
    m_smoothingSum += static_cast<std::int64_t>(m_released) - slot;
    slot = m_released;
    m_applied = static_cast<std::int32_t>(m_smoothingSum / m_windowFrames);
    m_lowestApplied = std::min(m_lowestApplied, m_applied);
}

void SoftLimiter::process(std::int16_t* samples, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(m_def.channels);
    const double scale = m_def.inputGain / kUnity;
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + f * channels;
        std::int16_t* in = &m_delay[static_cast<std::size_t>(m_frame % m_windowFrames) * channels];
        std::copy(frame, frame + channels, in);
        pushRequired(requiredGain(in));
        const std::int16_t* out =
            &m_delay[static_cast<std::size_t>((m_frame + 1) % m_windowFrames) * channels];
        // The gains alone keep the output under the ceiling: nothing here clips a sample to it.
        for (std::size_t c = 0; c < channels; ++c) {
            const double value = std::nearbyint(out[c] * (scale * m_applied));
            frame[c] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
        }
        ++m_frame;
    }
}

}  // namespace engine
