#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Brackenholt::SfxGen {

/// A PCM WAV file as the synthesizer writes it (16 bits; channels interleaved).
struct WavData {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<float> Samples;  // in [-1, 1)
};

class WavReader {
public:
    /// Reads the fmt and data chunks of a 16-bit PCM file; throws std::runtime_error naming
    /// the file when it is not one.
    static WavData Read(const std::filesystem::path& path);
    static WavData Decode(const std::string& bytes, const std::string& source);
};

}  // namespace Brackenholt::SfxGen
