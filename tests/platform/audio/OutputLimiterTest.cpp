// The output stage: headroom, then a look-ahead limiter that never lets a sample past the
// ceiling, leaves quiet sound untouched, and changes its gain smoothly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/OutputLimiter.h"
#include "platform/audio/VolumeCurve.h"

namespace Brackenholt {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// At is a pure function of frame and channel, so a signal can be rendered again with the same
// samples.
struct Signal {
    const char* Name;
    std::function<float(int frame, int channel)> At;
};

// Stereo signals of one second, the loudest well past full scale.
const std::vector<Signal> kLoud = {
    {"a sine at +6 dBFS", [](int n, int) { return 2.0f * static_cast<float>(std::sin(2 * kPi * 440 * n / kRate)); }},
    {"one spike in silence", [](int n, int) { return n == 20000 ? 8.0f : 0.0f; }},
    {"a burst that starts on a step",
     [](int n, int c) { return n >= 10000 && n < 12000 ? (c ? -3.0f : 3.0f) : 0.01f; }},
    {"a sum of many clips", [](int n, int c) {
         double s = 0;
         // Twelve sines of 0.4 can add up to at most 4.8. The channel shifts each frequency by 1
         // Hz, so left and right differ and peak at different frames.
         for (int k = 1; k <= 12; ++k) s += 0.4 * std::sin(2 * kPi * (97.0 * k + c) * n / kRate + k);
         return static_cast<float>(s);
     }},
};

// One second of interleaved stereo: frame n has its left sample at 2n and its right at 2n + 1.
std::vector<float> Render(const Signal& signal) {
    std::vector<float> out(static_cast<std::size_t>(kRate) * 2);
    for (int n = 0; n < kRate; ++n)
        for (int c = 0; c < 2; ++c) out[static_cast<std::size_t>(n) * 2 + static_cast<std::size_t>(c)] = signal.At(n, c);
    return out;
}

// Processed in uneven blocks, as a mixer hands them over.
void Limit(OutputLimiter& limiter, std::vector<float>& samples) {
    std::size_t frame = 0;
    const std::size_t frames = samples.size() / 2;
    // Block sizes run 1, 8, 57, 400, 739 and so on, between 1 and 1031. The + 1 keeps a block from
    // being empty, which would stall the loop, and the min below trims the last one to what is
    // left.
    for (std::size_t block = 1; frame < frames; block = block * 7 % 1031 + 1) {
        const std::size_t n = std::min(block, frames - frame);
        limiter.Process(samples.data() + frame * 2, n);
        frame += n;
    }
}

TEST(OutputLimiterTest, NoSamplePassesTheCeilingAndTheGainMovesSmoothly) {
    for (const Signal& signal : kLoud) {
        SCOPED_TRACE(signal.Name);
        // With a headroom of 0 dB the limiter alone has to bring the peaks down.
        OutputLimiter limiter(kRate, 2, OutputLimiter::Settings{0, -1, 0.0015f, 0.12f});
        std::vector<float> in = Render(signal);
        std::vector<float> out = in;
        Limit(limiter, out);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, limiter.Ceiling() * 1.0001f);
        EXPECT_LT(limiter.LowestGain(), 1.0f);
        // The gain, read back where the input is loud enough to tell, never jumps between
        // neighbouring frames by more than the look-ahead's ramp allows.
        const std::size_t delay = static_cast<std::size_t>(0.0015f * kRate);
        double largestStep = 0;
        double previous = -1;
        // The limiter delays its output by the look-ahead, 0.0015 s or 66 whole frames here, so
        // output frame n carries input frame n - 66. Dividing the two left samples gives the gain
        // that was applied.
        for (std::size_t n = delay; n < out.size() / 2; ++n) {
            const float x = in[(n - delay) * 2];
            // Dividing by a small sample would blow up rounding errors. The -1 marks the break, so
            // that gains are compared only between direct neighbours and not across a gap.
            if (std::abs(x) < 0.5f) {
                previous = -1;
                continue;
            }
            const double gain = out[n * 2] / x;
            if (previous >= 0) largestStep = std::max(largestStep, std::abs(gain - previous));
            previous = gain;
        }
        // A ramp from 1 all the way to 0 over 66 frames moves about 0.015 a frame; the 1e-3 is
        // slack for rounding.
        EXPECT_LT(largestStep, 1.0 / static_cast<double>(delay) + 1e-3) << "the gain steps: it would click";
    }
}

TEST(OutputLimiterTest, QuietSoundComesOutAsItWentInWithTheHeadroomApplied) {
    OutputLimiter limiter(kRate, 2, OutputLimiter::Settings{-6, -1, 0.0015f, 0.12f});
    std::vector<float> in = Render(kLoud[0]);
    for (float& s : in) s *= 0.4f;  // 0.8 peak, 0.4 after the headroom: under the ceiling
    std::vector<float> out = in;
    Limit(limiter, out);
    const std::size_t delay = static_cast<std::size_t>(0.0015f * kRate);
    const float headroom = std::pow(10.0f, -6.0f / 20);
    // The index counts samples, not frames, so the delay is doubled. The odd stride of 97 lands on
    // left and right in turn.
    for (std::size_t i = 0; i + delay * 2 < out.size(); i += 97)
        ASSERT_NEAR(out[i + delay * 2], in[i] * headroom, 1e-6f) << "sample " << i;
    EXPECT_EQ(limiter.LowestGain(), 1.0f);
    // PeakIn is taken after the headroom: 0.8 * 0.501 is about 0.4.
    EXPECT_NEAR(limiter.PeakIn(), 0.8f * headroom, 1e-3f);
}

TEST(OutputLimiterTest, ALoneLoudFrameMeetsTheCeilingWithTheGainRampingDownBeforeItAndHeldAfter) {
    const std::size_t delay = static_cast<std::size_t>(0.0015f * kRate);
    // The loud frame comes first of all, then just before and just at one look-ahead from the
    // start, where the delay line has only begun to fill, then at frame 333, well into steady
    // sound.
    for (std::size_t at : {std::size_t{0}, delay - 1, delay, 5 * delay + 3}) {
        SCOPED_TRACE(at);
        // A release of 10 s is so slow that the gain hardly recovers within the 66 frames checked
        // below.
        OutputLimiter limiter(kRate, 2, OutputLimiter::Settings{0, -1, 0.0015f, 10.0f});
        std::vector<float> samples((at + 4 * delay) * 2, 0.5f);  // stereo frames
        // Only the left channel is loud, and only for this one frame.
        samples[at * 2] = 4.0f;
        Limit(limiter, samples);
        const float ceiling = limiter.Ceiling();
        auto left = [&samples](std::size_t frame) { return samples[frame * 2]; };
        EXPECT_FLOAT_EQ(left(at + delay), ceiling) << "the loud frame leaves with its own need in force";
        // The need holds for the whole look-ahead after it, and the slow release keeps it low.
        for (std::size_t n = at + delay + 1; n < at + 2 * delay; ++n) {
            // Bringing 4.0 down to the ceiling takes a gain of ceiling / 4, which turns the 0.5
            // around it into about 0.11. The 1.01 allows for the little the release gives back.
            EXPECT_LT(left(n), 0.5f * ceiling / 4.0f * 1.01f) << n;
        }
        // When the loud frame is the very first, no input comes before it to be ramped down.
        if (at >= 1) {
            EXPECT_LT(left(at + delay - 1), 0.5f) << "the ramp down begins before the loud frame";
        }
    }
}

TEST(VolumeCurveTest, EvenStepsAreEvenInDecibels) {
    struct Row {
        float Position;
        float Db;
    };
    // The curve spans 30 dB: position 0.5 is halfway down, at -15. Position 2 is held to the top
    // and gives 0 dB, not a boost.
    for (const Row& row : std::vector<Row>{{1, 0}, {0.9f, -3}, {0.5f, -15}, {0.1f, -27}, {2, 0}})
        EXPECT_NEAR(VolumeCurve::GainDb(row.Position), row.Db, 1e-4f) << row.Position;
    // These must be exactly zero, not merely quiet. NaN compares false with everything, so a plain
    // test for "at or below zero" would let it through.
    for (float silent : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) EXPECT_EQ(VolumeCurve::Gain(silent), 0.0f);
    EXPECT_NEAR(VolumeCurve::Gain(0.8f), std::pow(10.0f, -6.0f / 20), 1e-6f);
}

}  // namespace
}  // namespace Brackenholt
