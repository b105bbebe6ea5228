/*
 * Measures mono clips in decibels and as a plain mean. Both loudness measures send the samples
 * through two filters in series, square the result and average it, one over sliding windows and
 * the other over the whole clip. Peak and DC offset read the raw samples. Silent and empty clips
 * give minus infinity for loudness and peak, so callers must test for a finite value before
 * working out a gain.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brackenholt::SfxGen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A second-order filter whose coefficients are already divided by a0. It remembers the last two
// inputs and outputs, so each clip needs a fresh one, fed in sample order.
struct Biquad {
    double B0, B1, B2, A1, A2;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    double Run(double x) {
        const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1;
        X1 = x;
        Y2 = Y1;
        Y1 = y;
        return y;
    }
};

// The two stages of the K-weighting (a head-shaped high shelf, then a low cut), derived for
// any rate from their analogue prototypes.
Biquad Shelf(double rate) {
    // The tangent warps the corner frequency so that it stays in place when the analogue filter is
    // made digital at this rate.
    const double k = std::tan(kPi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad LowCut(double rate) {
    const double k = std::tan(kPi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    return Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// A mean power of 0.01 gives -20.691; zero is caught before the logarithm.
double Lufs(double meanPower) {
    return meanPower > 0 ? -0.691 + 10 * std::log10(meanPower) : -std::numeric_limits<double>::infinity();
}

}  // namespace

std::vector<double> Loudness::WeightedPower(const std::vector<float>& samples, int sampleRate) {
    Biquad shelf = Shelf(sampleRate);
    Biquad cut = LowCut(sampleRate);
    std::vector<double> power(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = cut.Run(shelf.Run(samples[i]));
        power[i] = y * y;
    }
    return power;
}

double Loudness::MomentaryMax(const std::vector<float>& samples, int sampleRate) {
    const std::vector<double> power = WeightedPower(samples, sampleRate);
    const std::size_t window = static_cast<std::size_t>(sampleRate) * 4 / 10;
    const std::size_t hop = static_cast<std::size_t>(sampleRate) / 10;
    double loudest = 0;
    // At 48000 Hz the window is 19200 samples and the hop 4800, so a 24000-sample clip is measured
    // from 0 and from 4800. The exit test comes after the sum, so even an empty clip gets one
    // window.
    for (std::size_t start = 0;; start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < std::min(power.size(), start + window); ++i) sum += power[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
        if (start + window >= power.size()) break;
    }
    return Lufs(loudest);
}

double Loudness::Integrated(const std::vector<float>& samples, int sampleRate) {
    const std::vector<double> power = WeightedPower(samples, sampleRate);
    double sum = 0;
    for (double p : power) sum += p;
    // An empty clip counts as silence, which avoids dividing by zero.
    return Lufs(power.empty() ? 0 : sum / static_cast<double>(power.size()));
}

double Loudness::PeakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak > 0 ? 20 * std::log10(static_cast<double>(peak)) : -std::numeric_limits<double>::infinity();
}

double Loudness::DcOffset(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += s;
    return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
}

}  // namespace Brackenholt::SfxGen
