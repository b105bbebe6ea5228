/*
 * Turns bytes into base64 text and back, three bytes to four characters, by packing each group
 * into a 24-bit number and cutting it up again at the other width.
 */
#include "platform/core/Base64.h"

#include <cstdint>

namespace Brackenholt {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: the place of a character in it, 0 to 63, or -1 for a character outside
// it, '=' included.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t v = 0;
        // Missing bytes count as zero. The cast to unsigned keeps a byte of 0x80 or more from
        // spreading its sign over the bytes before it.
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        // n bytes need n + 1 characters, the rest is padding: "Ma" has n = 2, packs to 0x4D6100
        // and gives "TWE=".
        for (std::size_t k = 0; k < 4; ++k) out.push_back(k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63u] : '=');
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    // Empty text passes and decodes to an empty string, not to null.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t pad = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding only at the very end, and only in the last two places.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            int value = ValueOf(c);
            // Once padding has begun no other character may follow, so "TQ=A" is refused.
            if (value < 0 || pad > 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(value);
        }
        for (std::size_t k = 0; k < 3 - pad; ++k) out.push_back(static_cast<char>((v >> (16 - 8 * k)) & 0xFFu));
    }
    return out;
}

}  // namespace Brackenholt
