/*
 * Appends each value to one byte string, lowest byte first. A section starts as four zero bytes
 * whose offset the caller keeps; EndSection later patches the length over them, so it must be
 * called as soon as the section's content is written.
 */
#include "platform/core/SnapshotWriter.h"

#include <cstring>

namespace Brackenholt {

void SnapshotWriter::U8(std::uint8_t v) { mBytes.push_back(static_cast<char>(v)); }

void SnapshotWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void SnapshotWriter::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void SnapshotWriter::F32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void SnapshotWriter::F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
}

void SnapshotWriter::String(std::string_view v) {
    U32(static_cast<std::uint32_t>(v.size()));
    mBytes.append(v.data(), v.size());
}

std::size_t SnapshotWriter::BeginSection() {
    std::size_t at = mBytes.size();
    U32(0);
    return at;
}

void SnapshotWriter::EndSection(std::size_t begun) {
    // The length leaves out its own four bytes: begun at 10, a size of 20 gives 6.
    PatchU32(begun, static_cast<std::uint32_t>(mBytes.size() - begun - 4));
}

void SnapshotWriter::PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) mBytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

}  // namespace Brackenholt
