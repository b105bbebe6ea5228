/*
 * Decodes little-endian values from a byte view through one cursor, mAt, which only moves forward.
 * The reads rest on Take, which refuses once mError is set or too few bytes are left; the larger
 * reads add their own checks and report through Fail. Section splits off a child reader with its
 * own cursor and error, so the parent learns of a child's fault only through Absorb.
 */
#include "platform/core/SnapshotReader.h"

#include <cmath>
#include <cstring>

#include <fmt/core.h>

namespace Brackenholt {

bool SnapshotReader::Take(std::size_t n, const char* what) {
    if (!Ok()) return false;
    // mAt never passes the size, so the subtraction cannot wrap, as mAt + n could for a huge n.
    // With 10 bytes and mAt at 8, a read of 4 fails and leaves mAt at 8.
    if (mBytes.size() - mAt < n) {
        Fail(fmt::format("it ends in the middle of {}", what));
        return false;
    }
    return true;
}

std::uint8_t SnapshotReader::U8() {
    if (!Take(1, "a value")) return 0;
    return static_cast<std::uint8_t>(mBytes[mAt++]);
}

std::uint32_t SnapshotReader::U32() {
    if (!Take(4, "a value")) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(mBytes[mAt++])) << (8 * i);
    return v;
}

std::uint64_t SnapshotReader::U64() {
    std::uint64_t low = U32();
    std::uint64_t high = U32();
    return low | (high << 32);
}

bool SnapshotReader::Bool() {
    std::uint8_t v = U8();
    if (v > 1) Fail(fmt::format("a flag holds {}", v));
    return v == 1;
}

float SnapshotReader::F32() {
    std::uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) {
        Fail("a number is not finite");
        return 0;
    }
    return v;
}

double SnapshotReader::F64() {
    std::uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) {
        Fail("a number is not finite");
        return 0;
    }
    return v;
}

std::string SnapshotReader::String(std::size_t limit) {
    std::uint32_t size = U32();
    if (!Ok()) return {};
    if (size > limit) {
        Fail(fmt::format("a text of {} bytes is longer than {}", size, limit));
        return {};
    }
    if (!Take(size, "a text")) return {};
    std::string v(mBytes.substr(mAt, size));
    mAt += size;
    return v;
}

std::uint32_t SnapshotReader::Count(std::uint32_t limit, std::size_t minItemBytes) {
    std::uint32_t n = U32();
    if (!Ok()) return 0;
    // Multiplied in 64 bits: 0x40000000 items of 4 bytes would wrap to 0 in 32 bits and pass.
    if (n > limit || static_cast<std::uint64_t>(n) * minItemBytes > mBytes.size() - mAt) {
        Fail(fmt::format("it counts {} items where at most {} fit", n, limit));
        return 0;
    }
    return n;
}

std::int32_t SnapshotReader::IntIn(std::int32_t low, std::int32_t high) {
    std::int32_t v = I32();
    if (Ok() && (v < low || v > high)) {
        Fail(fmt::format("{} is outside [{}, {}]", v, low, high));
        return low;
    }
    return v;
}

SnapshotReader SnapshotReader::Section() {
    std::uint32_t length = U32();
    if (!Take(length, "a section")) {
        SnapshotReader empty{std::string_view{}};
        empty.Fail(mError);
        return empty;
    }
    SnapshotReader section(mBytes.substr(mAt, length));
    // The parent skips the whole section, however much of it the child reads.
    mAt += length;
    return section;
}

void SnapshotReader::ExpectEnd() {
    if (Ok() && mAt != mBytes.size()) Fail(fmt::format("{} bytes are left over", mBytes.size() - mAt));
}

void SnapshotReader::Fail(std::string why) {
    // An empty mError means no fault, so an empty reason is replaced.
    if (mError.empty()) mError = why.empty() ? "it is not readable" : std::move(why);
}

void SnapshotReader::Absorb(const SnapshotReader& section) {
    if (!section.Ok()) Fail(section.Error());
}

}  // namespace Brackenholt
