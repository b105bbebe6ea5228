#pragma once
#include <cstdint>
#include <memory>

namespace Brackenholt {

class PauseClaims;

/// One owner's hold on the pause. Move-only; releasing it twice, or after the claims it
/// came from are gone, does nothing, so a panel may simply let it go out of scope.
class PauseClaim {
public:
    PauseClaim() = default;
    ~PauseClaim() { Release(); }
    PauseClaim(const PauseClaim&) = delete;
    PauseClaim& operator=(const PauseClaim&) = delete;
    PauseClaim(PauseClaim&& other) noexcept;
    PauseClaim& operator=(PauseClaim&& other) noexcept;

    /// Whether this handle still holds its claim.
    bool Held() const;
    void Release();

private:
    friend class PauseClaims;
    PauseClaim(std::weak_ptr<PauseClaims> claims, std::uint64_t id) : mClaims(std::move(claims)), mId(id) {}

    std::weak_ptr<PauseClaims> mClaims;
    std::uint64_t mId = 0;
};

}  // namespace Brackenholt
