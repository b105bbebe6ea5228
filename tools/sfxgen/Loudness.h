#pragma once

#include <vector>

namespace Brackenholt::SfxGen {

/// Measures of a mono clip as a listener and a speaker meet it: loudness in LUFS after the
/// K-weighting of broadcast loudness meters, peak and DC offset.
class Loudness {
public:
    /// The loudest 400 ms window, hopped by 100 ms (a short clip counts as padded with
    /// silence, so it measures as quieter than a long one of the same level, as it sounds).
    static double MomentaryMax(const std::vector<float>& samples, int sampleRate);
    /// The whole clip's mean K-weighted power, without gating: for music loops.
    static double Integrated(const std::vector<float>& samples, int sampleRate);
    /// Largest magnitude, in dBFS (-inf for silence).
    static double PeakDb(const std::vector<float>& samples);
    /// Mean sample value.
    static double DcOffset(const std::vector<float>& samples);
    /// The clip run through the K-weighting filters, squared.
    static std::vector<double> WeightedPower(const std::vector<float>& samples, int sampleRate);
};

}  // namespace Brackenholt::SfxGen
