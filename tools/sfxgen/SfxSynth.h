#pragma once

#include <vector>

#include "SfxParams.h"

namespace Brackenholt::SfxGen {

/// The effect synthesizer: one oscillator through an envelope, pitch modulation and filters.
class SfxSynth {
public:
    static constexpr int SampleRate = 44100;

    /// The sound as mono samples in [-1, 1]; equal parameters always give equal samples.
    /// A repeated sound is rendered as it sounds inside an endless loop, so its seam is smooth.
    static std::vector<float> Render(const SfxParams& params);
};

}  // namespace Brackenholt::SfxGen
