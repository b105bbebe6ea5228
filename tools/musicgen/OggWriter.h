#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Brackenholt::MusicGen {

/// Encodes mono samples as Ogg Vorbis, tagged as a loop of the whole file (LOOPSTART and
/// LOOPLENGTH, which the game's mixer reads), so it loops at the exact sample.
class OggWriter {
public:
    /// `quality` is Vorbis's, from -0.1 (smallest) to 1.
    static std::string Encode(const std::vector<float>& samples, int sampleRate, float quality);
    static void Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                      float quality);
};

}  // namespace Brackenholt::MusicGen
