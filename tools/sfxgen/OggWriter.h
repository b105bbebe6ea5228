#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Brackenholt::SfxGen {

/// Encodes mono samples as Ogg Vorbis: a tenth of a WAV's size or less, which is what a web
/// page's sounds and music cost to fetch. A loop is tagged as one of the whole file
/// (LOOPSTART and LOOPLENGTH, which the game's mixer reads), so it repeats at the exact sample.
class OggWriter {
public:
    /// `quality` is Vorbis's, from -0.1 (smallest) to 1.
    static std::string Encode(const std::vector<float>& samples, int sampleRate, float quality, bool loop);
    static void Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                      float quality, bool loop);
};

}  // namespace Brackenholt::SfxGen
