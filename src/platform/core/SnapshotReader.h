#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brackenholt {

/// Reads what SnapshotWriter wrote, from bytes that may be truncated or hostile. The first
/// fault sticks: every read after it gives zero, and Error() says what was wrong, so callers
/// read on and check once. It never reads outside its bytes and never throws.
class SnapshotReader {
public:
    explicit SnapshotReader(std::string_view bytes) : mBytes(bytes) {}

    std::uint8_t U8();
    std::uint32_t U32();
    std::uint64_t U64();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    bool Bool();
    /// A float that must be finite: NaN or infinity is a fault.
    float F32();
    double F64();
    /// A string of at most `limit` bytes.
    std::string String(std::size_t limit = 256);
    /// A count of items that each take at least `minItemBytes`: more than `limit`, or more
    /// than the bytes left could hold, is a fault (no allocation follows an absurd count).
    std::uint32_t Count(std::uint32_t limit, std::size_t minItemBytes = 1);
    /// An int in [low, high].
    std::int32_t IntIn(std::int32_t low, std::int32_t high);
    /// The next section as a reader of its own; this one continues after it.
    SnapshotReader Section();
    /// The section was read to its end exactly; a fault otherwise.
    void ExpectEnd();

    bool Ok() const { return mError.empty(); }
    const std::string& Error() const { return mError; }
    /// Records a fault (the first one is kept).
    void Fail(std::string why);
    /// Carries a section's fault over to its parent.
    void Absorb(const SnapshotReader& section);
    std::size_t Remaining() const { return Ok() ? mBytes.size() - mAt : 0; }
    /// The bytes not read yet (none after a fault).
    std::string_view Unread() const { return Ok() ? mBytes.substr(mAt) : std::string_view{}; }

private:
    bool Take(std::size_t n, const char* what);
    std::string_view mBytes;
    std::size_t mAt = 0;
    std::string mError;
};

}  // namespace Brackenholt
