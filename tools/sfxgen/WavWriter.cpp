/*
 * Encodes float samples as a 16-bit mono PCM WAV image in memory and stores it on disk. Encode
 * builds a 44-byte header and appends the samples; Write calls Encode and adds only the file
 * handling.
 */
#include "WavWriter.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace Brackenholt::SfxGen {
namespace {

// WAV is little-endian whatever the host is.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string WavWriter::Encode(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // RIFF counts what follows its first 8 bytes: 36 header bytes plus the data, so 100 samples
    // give 236.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);  // fmt chunk size
    Put(out, 1, 2);   // PCM
    Put(out, 1, 2);   // mono
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
    Put(out, 2, 2);                                           // bytes per frame
    Put(out, 16, 2);                                          // bits per sample
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping keeps loud samples from wrapping round in 16 bits. The scale is symmetric: -1
        // gives -32767 and 0.5 gives 16384.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        Put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffffu, 2);
    }
    return out;
}

void WavWriter::Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    const std::string bytes = Encode(samples, sampleRate);
    // A folder that cannot be made is not reported here; opening the file then fails and the check
    // below throws.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(fmt::format("{}: cannot write the file", path.string()));
}

}  // namespace Brackenholt::SfxGen
