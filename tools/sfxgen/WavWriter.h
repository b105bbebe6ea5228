#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Brackenholt::SfxGen {

/// 16-bit mono PCM WAV files.
class WavWriter {
public:
    /// The whole file's bytes for samples in [-1, 1].
    static std::string Encode(const std::vector<float>& samples, int sampleRate);
    /// Throws std::runtime_error when the file cannot be written.
    static void Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);
};

}  // namespace Brackenholt::SfxGen
