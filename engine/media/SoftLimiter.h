// A look-ahead soft limiter for interleaved 16-bit PCM, meant for a mixer's output: no output
// sample reaches the ceiling, peaks under the threshold pass bit-exact, and the gain moves
// smoothly. Platform-neutral; not thread-safe (the audio thread that mixes owns it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct SoftLimiterDef {
    int channels = 2;
    int sampleRate = 44100;
    // Multiplies the input before limiting: the make-up for headroom the mixer was given, so
    // that sums beyond 16 bits reach the limiter instead of saturating in the mix.
    double inputGain = 1.0;
    double thresholdDbfs = -3.0;  // peaks up to it pass untouched; above it they bend softly
    double ceilingDbfs = -1.0;    // the bend tends to it and no output sample reaches it
    // The gain falls over this long before a peak; also the delay of the output.
    double lookAheadSeconds = 0.003;
    double releaseSeconds = 0.15;  // time constant of the gain's recovery after a peak
};

class SoftLimiter {
public:
    explicit SoftLimiter(const SoftLimiterDef& def = SoftLimiterDef{});

    // Limits frames of interleaved samples in place. The output is the input of
    // latencyFrames() earlier; the first latencyFrames() frames after a reset are silence.
    // Any split of a signal into blocks gives the same output.
    void process(std::int16_t* samples, std::size_t frames);
    void reset();

    int channels() const { return m_def.channels; }
    int latencyFrames() const { return m_windowFrames - 1; }
    // The largest magnitude an output sample can take, under full scale.
    int ceilingSample() const { return m_ceilingSample; }
    // The gain on the last frame written (1.0 untouched), and the lowest since the reset.
    double gain() const;
    double lowestGain() const;
    // Input samples at either end of the 16-bit range: most likely saturated before they came
    // here, which no limiter can undo.
    std::uint64_t saturatedInputSamples() const { return m_saturatedInput; }

private:
    struct WindowEntry {
        std::int64_t frame;
        std::int32_t gain;
    };

    std::int32_t requiredGain(const std::int16_t* frame);
    void pushRequired(std::int32_t gain);

    SoftLimiterDef m_def;
    int m_windowFrames;
    double m_threshold;
    double m_ceiling;  // where the bend tends: half a step under the ceiling's sample
    int m_ceilingSample;
    double m_releaseCoefficient;

    std::int64_t m_frame = 0;
    // The input frames not yet written, a ring of latencyFrames() + 1 frames.
    std::vector<std::int16_t> m_delay;
    // The sliding minimum of the required gains over the window, as a monotonic queue in a ring.
    std::vector<WindowEntry> m_minimum;
    std::size_t m_minimumFront = 0;
    std::size_t m_minimumSize = 0;
    std::int32_t m_released;  // the minimum after the release's slow rise
    // The last window's released gains and their sum, whose mean is applied. Gains are fixed
    // point (kUnity is 1.0), so that a window of unity averages to exactly unity.
    std::vector<std::int32_t> m_smoothing;
    std::int64_t m_smoothingSum;
    std::int32_t m_applied;
    std::int32_t m_lowestApplied;
    std::uint64_t m_saturatedInput = 0;
};

}  // namespace engine
