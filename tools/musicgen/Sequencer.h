#pragma once

#include <vector>

#include "Song.h"

namespace Brackenholt::MusicGen {

/// Plays a song's score on the effect synthesizer into one loop of samples.
class Sequencer {
public:
    /// The loop as mono samples at the synthesizer's rate, levelled to the song's loudness
    /// under its ceiling. Tails that ring past the loop's end sound again from its start, as
    /// they do when it loops, so the seam is not heard.
    static std::vector<float> Render(const Song& song);
    /// The loop's length in samples.
    static std::size_t LoopSamples(const Song& song);
};

}  // namespace Brackenholt::MusicGen
