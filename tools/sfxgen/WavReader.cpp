/*
 * Decodes a 16-bit WAV file held in memory into float samples. Read loads the whole file and
 * passes it to Decode, which walks the chunks, takes the layout from "fmt " and the samples from
 * "data", skips the rest, and judges at the end whether it found what it needs.
 */
#include "WavReader.h"

#include <fmt/core.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Brackenholt::SfxGen {
namespace {

// Goes from the last byte to the first: 34 12 gives 0x1234. Callers make sure the bytes exist. The
// unsigned char cast stops bytes from 0x80 up being sign-extended over the higher bits.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

WavData WavReader::Decode(const std::string& b, const std::string& source) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(fmt::format("{}: not a WAV file", source));
    WavData wav;
    int bits = 0;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = Le(b, at + 4, 4);
        // A chunk that claims more bytes than remain ends the walk, so a cut-off data chunk leaves
        // haveData false and the file is refused.
        if (at + 8 + size > b.size()) break;
        if (id == "fmt " && size >= 16) {
            wav.Channels = static_cast<int>(Le(b, at + 10, 2));
            wav.SampleRate = static_cast<int>(Le(b, at + 12, 4));
            bits = static_cast<int>(Le(b, at + 22, 2));
        } else if (id == "data") {
            haveData = true;
            // Stops before an odd last byte: a size of 5 gives two samples. Dividing by 32768 maps
            // -32768 to exactly -1 and keeps 32767 just below 1.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                wav.Samples.push_back(static_cast<float>(static_cast<std::int16_t>(Le(b, at + 8 + i, 2))) / 32768.0f);
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte it does not
        // count: size 5 advances 14 bytes.
        at += 8 + size + (size & 1);
    }
    // Without a "fmt " chunk, bits and Channels are still 0 and fail here.
    if (bits != 16 || wav.Channels < 1 || !haveData)
        throw std::runtime_error(fmt::format("{}: not a 16-bit PCM WAV file", source));
    return wav;
}

WavData WavReader::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot read the file", path.string()));
    return Decode(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), path.string());
}

}  // namespace Brackenholt::SfxGen
