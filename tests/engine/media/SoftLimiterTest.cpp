/*
 * Exercises a look-ahead limiter that works in place on interleaved 16-bit samples: it applies an
 * input gain, delays the signal and lowers its own gain before a peak gets out. Small generators
 * build sines, square waves, noise and silence, and limited() feeds them through in blocks of
 * chosen lengths. The tests then check the ceiling, bit-exact passage of quiet signals, the shape
 * of the gain curve, independence from block sizes, and the counters with reset. Output lags input
 * by latencyFrames(), so expected values are looked up that many frames earlier.
 */
#include "engine/media/SoftLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<std::int16_t>;

// Turns decibels relative to full scale into a linear factor: 0 gives 1.0 and -20 gives 0.1.
double amplitude(double dbfs) {
    return std::pow(10.0, dbfs / 20.0);
}

// Full scale is lopsided in 16 bits: 1.0 scales to 32768 and is clamped to 32767, while -1.0 fits
// as -32768. The bounds are long because lround returns long and clamp needs a single type.
std::int16_t toSample(double x) {
    return static_cast<std::int16_t>(std::clamp(std::lround(x * 32768.0), -32768L, 32767L));
}

// A sine of the given peak on every channel, the same phase on each.
Samples sine(int frames, double hz, double peakDbfs, int channels = 2) {
    Samples out;
    for (int i = 0; i < frames; ++i) {
        const std::int16_t s = toSample(amplitude(peakDbfs) * std::sin(2.0 * kPi * hz * i / kRate));
        for (int c = 0; c < channels; ++c)
            out.push_back(s);
    }
    return out;
}

// Jumps between the two extremes, the same on both channels. At 150 Hz a period is 294 frames, 147
// high and 147 low.
Samples square(int frames, double hz) {
    Samples out;
    for (int i = 0; i < frames; ++i) {
        const std::int16_t s = std::fmod(hz * i / kRate, 1.0) < 0.5 ? 32767 : -32768;
        out.insert(out.end(), {s, s});
    }
    return out;
}

// Two draws per frame, so the channels differ from each other, unlike in sine(). The seed makes a
// signal repeatable.
Samples noise(int frames, double peakDbfs, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    Samples out;
    for (int i = 0; i < 2 * frames; ++i)
        out.push_back(toSample(amplitude(peakDbfs) * uniform(random)));
    return out;
}

Samples silence(int frames) {
    return Samples(2 * static_cast<std::size_t>(frames), 0);
}

Samples joined(std::initializer_list<Samples> parts) {
    Samples out;
    for (const Samples& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The limiter's output for a signal fed in blocks of the given frame counts, taken in turn.
Samples limited(SoftLimiter& limiter, Samples signal, const std::vector<std::size_t>& blocks,
                int channels = 2) {
    // The signal was taken by value, so process() overwrites this copy and the caller's stays
    // available for comparison. blocks must not be empty, and an entry of 0 makes no progress.
    const std::size_t frames = signal.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    for (std::size_t b = 0; done < frames; ++b) {
        // The list repeats until the signal is used up, and the last block is cut to fit: 2000
        // frames with blocks of 1024 and 333 go in as 1024, 333 and 643.
        const std::size_t n = std::min(blocks[b % blocks.size()], frames - done);
        limiter.process(signal.data() + done * static_cast<std::size_t>(channels), n);
        done += n;
    }
    return signal;
}

// from counts samples, not frames. Widening to int first lets -32768 yield 32768, which a 16-bit
// value cannot hold.
int peakOf(const Samples& samples, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

TEST(SoftLimiterTest, LoudSignalsStayUnderTheCeilingWithNoClippedSample) {
    struct Case {
        const char* name;
        // A linear factor, not decibels: 2.0 is about 6 dB and 4.0 about 12 dB.
        double inputGain;
        Samples signal;
        bool sustained;  // loud all through: its output should come near the ceiling, not far below
    };
    Samples oneLoudChannel = sine(kRate / 2, 440.0, -0.5);
    // Odd indices are the second channel of each interleaved pair; dividing by 64 leaves only the
    // first one loud.
    for (std::size_t i = 1; i < oneLoudChannel.size(); i += 2)
        oneLoudChannel[i] /= 64;
    // One frame holds both extremes, one on each channel, with silence all around.
    Samples lonePeak = silence(kRate / 4);
    lonePeak[2 * 5000] = 32767;
    lonePeak[2 * 5000 + 1] = -32768;
    const Case cases[] = {
        {"a 1 kHz sine at full scale, made up by 6 dB", 2.0, sine(kRate / 2, 1000.0, 0.0), true},
        {"a 60 Hz sine at -1 dBFS, made up by 12 dB", 4.0, sine(kRate, 60.0, -1.0), true},
        {"a 5 kHz sine just over the threshold", 1.0, sine(kRate / 2, 5000.0, -2.5), true},
        {"a full-scale square wave", 1.0, square(kRate / 2, 150.0), true},
        {"full-scale noise, made up by 6 dB", 2.0, noise(kRate / 2, 0.0, 7), true},
        {"one channel loud, the other quiet", 2.0, oneLoudChannel, true},
        {"a lone full-scale sample in silence", 1.0, lonePeak, false},
        {"a burst after silence", 2.0,
         joined({silence(kRate / 10), sine(kRate / 10, 300.0, 0.0), silence(kRate / 10)}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftLimiterDef def;
        def.inputGain = c.inputGain;
        SoftLimiter limiter(def);
        const Samples out = limited(limiter, c.signal, {1024});
        // Without a ceiling below full scale, the peak check that follows could pass on clipped
        // output.
        ASSERT_LT(limiter.ceilingSample(), 32767);
        EXPECT_LE(peakOf(out), limiter.ceilingSample());
        EXPECT_EQ(std::count(out.begin(), out.end(), std::int16_t{32767}), 0);
        EXPECT_EQ(std::count(out.begin(), out.end(), std::int16_t{-32768}), 0);
        EXPECT_LT(limiter.lowestGain(), 1.0);
        // Held down to the bend, not pushed far under it: the loud part comes out above the
        // threshold (the lone sample too, which the whole window's gain is set for).
        const std::size_t settled = c.sustained ? 2 * static_cast<std::size_t>(kRate / 20) : 0;
        // For sustained signals the first 2205 frames (50 ms) are skipped, so a loud start cannot
        // satisfy the check for a later part that is held too low. Short signals are searched from
        // the beginning.
        EXPECT_GE(peakOf(out, settled), amplitude(def.thresholdDbfs) * 32768.0);
    }
}

TEST(SoftLimiterTest, QuietSignalsPassBitExactAfterTheLatency) {
    struct Case {
        const char* name;
        SoftLimiterDef def;
        Samples signal;
    };
    SoftLimiterDef plain;
    SoftLimiterDef madeUp;
    madeUp.inputGain = 2.0;
    SoftLimiterDef mono;
    mono.channels = 1;
    mono.sampleRate = 48000;
    // 0.01 dB is about 0.1 percent of the peak, more than rounding to 16 bits can add, so no
    // sample crosses the threshold.
    Samples atThreshold = sine(kRate / 4, 1000.0, plain.thresholdDbfs - 0.01);
    const Case cases[] = {
        {"a 440 Hz sine at -10 dBFS", plain, sine(kRate / 2, 440.0, -10.0)},
        {"noise peaking at -4 dBFS", plain, noise(kRate / 2, -4.0, 3)},
        {"a sine peaking at the threshold", plain, atThreshold},
        {"a -12 dBFS sine made up by 6 dB", madeUp, sine(kRate / 2, 220.0, -12.0)},
        {"mono at 48 kHz", mono, sine(kRate / 2, 440.0, -8.0, 1)},
        {"silence", plain, silence(kRate / 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftLimiter limiter(c.def);
        const Samples out = limited(limiter, c.signal, {1024, 333}, c.def.channels);
        // The latency is given in frames, while the comparison below runs over interleaved
        // samples.
        const std::size_t delay = static_cast<std::size_t>(limiter.latencyFrames() * c.def.channels);
        ASSERT_GT(limiter.latencyFrames(), 0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The output opens with as many zeros as the delay holds; after that each sample is
            // the earlier input times the input gain, so 1000 at gain 2 must be exactly 2000.
            const long expected = i < delay ? 0 : std::lround(c.signal[i - delay] * c.def.inputGain);
            ASSERT_EQ(out[i], expected) << "sample " << i;
        }
        // Exactly 1.0, not nearly: the gain must not have moved at any point.
        EXPECT_EQ(limiter.lowestGain(), 1.0);
    }
}

TEST(SoftLimiterTest, GainFallsAheadOfABurstAndRecoversSmoothly) {
    SoftLimiterDef def;
    def.inputGain = 2.0;
    SoftLimiter limiter(def);
    const int burstStart = kRate / 2;
    const int burstEnd = kRate;
    // Half a second quiet, half a second at full scale, then two seconds quiet, long enough to
    // watch the whole recovery.
    const Samples signal = joined({sine(burstStart, 200.0, -12.0), sine(burstEnd - burstStart, 200.0, 0.0),
                                   sine(2 * kRate, 200.0, -12.0)});
    Samples out = signal;
    const int frames = static_cast<int>(signal.size() / 2);
    const int latency = limiter.latencyFrames();
    std::vector<double> gains;
    for (int f = 0; f < frames; ++f) {
        // One frame per call, so that gain() can be recorded after each frame.
        limiter.process(out.data() + 2 * f, 1);
        gains.push_back(limiter.gain());
    }
    // No jump: the gain moves by at most its whole range over the look-ahead window.
    double largestStep = 0.0;
    for (std::size_t f = 1; f < gains.size(); ++f)
        largestStep = std::max(largestStep, std::abs(gains[f] - gains[f - 1]));
    // Falling from 1 to 0 spread over latency + 1 frames would take steps of this size; with a
    // latency of 99 that is 0.01. The 1e-9 absorbs floating-point rounding.
    EXPECT_LE(largestStep, 1.0 / (latency + 1) + 1e-9);
    // The frames before the burst reach the output untouched: the fall begins within the
    // look-ahead, on the burst's own way through the delay.
    for (int f = 0; f < burstStart - 1; ++f)
        ASSERT_EQ(gains[f], 1.0) << "frame " << f;
    // The first burst frame leaves the delay at burstStart + latency. One frame earlier the gain
    // must already be falling.
    EXPECT_LT(gains[burstStart + latency - 1], 1.0);
    // The input gain lifts the full-scale burst to 2.0, so bringing it down to the ceiling takes
    // half the ceiling's amplitude.
    EXPECT_NEAR(limiter.lowestGain(), amplitude(def.ceilingDbfs) / 2.0, 0.01);
    // Once the burst has left the delay the gain only rises, and it comes back to exactly 1.
    const int leaves = burstEnd + latency;
    for (int f = leaves + 1; f < frames; ++f)
        ASSERT_GE(gains[f], gains[f - 1]) << "frame " << f;
    const auto back = std::find(gains.begin() + leaves, gains.end(), 1.0);
    ASSERT_NE(back, gains.end());
    const int backFrame = static_cast<int>(back - gains.begin());
    EXPECT_GT(backFrame, leaves + kRate / 20);  // a recovery, not a jump
    // The recovery has to take between 50 ms and 1.5 s, counted from the moment the burst has left
    // the delay.
    EXPECT_LT(backFrame, leaves + 3 * kRate / 2);
    // From then on the quiet tail is bit-exact again.
    for (int f = backFrame; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            const std::size_t i = 2 * static_cast<std::size_t>(f) + c;
            // At gain 1 only the input gain of 2 is left, so the output is twice the input from
            // latency frames before.
            ASSERT_EQ(out[i], 2 * signal[i - 2 * static_cast<std::size_t>(latency)]) << "frame " << f;
        }
    }
}

// Block boundaries must leave no trace in the sound, so all state has to carry over from one
// process() call to the next.
TEST(SoftLimiterTest, AnySplitIntoBlocksGivesTheSameOutput) {
    const Samples signal =
        joined({noise(kRate / 4, -9.0, 1), noise(kRate / 4, 0.0, 2), sine(kRate / 2, 90.0, -3.0)});
    SoftLimiterDef def;
    def.inputGain = 2.0;
    SoftLimiter whole(def);
    // signal.size() counts samples, twice the number of frames; limited() cuts it down, so the
    // whole signal goes in as one block.
    const Samples reference = limited(whole, signal, {signal.size()});
    const std::vector<std::vector<std::size_t>> splits = {{1}, {7, 1, 300}, {512}, {1024, 2048, 13}};
    for (const auto& blocks : splits) {
        SCOPED_TRACE(::testing::PrintToString(blocks));
        // Each split needs a limiter of its own, since the delay and gain left from an earlier run
        // would change the output.
        SoftLimiter limiter(def);
        EXPECT_EQ(limited(limiter, signal, blocks), reference);
    }
}

TEST(SoftLimiterTest, CountsInputAtFullScaleAndResetsToSilence) {
    Samples signal = sine(1000, 100.0, -20.0);
    // Indices 10 and 11 are the two channels of frame 5, and 500 is in frame 250. The sine peaks
    // near 3277, so these three samples are the only ones at full scale, and both extremes count.
    signal[10] = 32767;
    signal[11] = -32768;
    signal[500] = 32767;
    SoftLimiter limiter;
    limited(limiter, signal, {64});
    EXPECT_EQ(limiter.saturatedInputSamples(), 3u);
    EXPECT_LT(limiter.lowestGain(), 1.0);

    // Must clear the counter, both gain readings and the delayed samples.
    limiter.reset();
    EXPECT_EQ(limiter.saturatedInputSamples(), 0u);
    EXPECT_EQ(limiter.gain(), 1.0);
    EXPECT_EQ(limiter.lowestGain(), 1.0);
    // Nothing of the signal before the reset is left in the delay.
    const Samples out = limited(limiter, sine(1000, 100.0, -20.0), {64});
    // The first latencyFrames() frames out are whatever the delay held beforehand, so they would
    // reveal samples that survived the reset.
    for (int i = 0; i < 2 * limiter.latencyFrames(); ++i)
        ASSERT_EQ(out[static_cast<std::size_t>(i)], 0) << i;
}

}  // namespace
}  // namespace engine
