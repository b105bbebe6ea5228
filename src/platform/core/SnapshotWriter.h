#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brackenholt {

/// Builds a saved state as little-endian bytes, the same on every toolchain. Sections carry
/// their length, so that a reader checks each one ends where it says and never reads past it.
class SnapshotWriter {
public:
    void U8(std::uint8_t v);
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void F32(float v);
    void F64(double v);
    void String(std::string_view v);
    /// Bytes as they are (another writer's output inside a section).
    void Raw(std::string_view bytes) { mBytes.append(bytes.data(), bytes.size()); }
    /// Starts a section; the value returned goes to EndSection, which writes its length.
    std::size_t BeginSection();
    void EndSection(std::size_t begun);
    /// Overwrites a U32 written earlier at byte `at` (a count known only afterwards).
    void PatchU32(std::size_t at, std::uint32_t v);
    const std::string& Bytes() const { return mBytes; }

private:
    std::string mBytes;
};

}  // namespace Brackenholt
