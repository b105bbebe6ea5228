#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/PauseClaim.h"

namespace Brackenholt {

/// The owners that hold the run paused. Several panels may pause at once (a level-up
/// choice over a chest, the pause overlay over either), so a pause is a claim held by
/// handle, not a flag: the run stands still while any claim is held and goes on only when
/// the last one is released.
class PauseClaims : public std::enable_shared_from_this<PauseClaims> {
public:
    /// Takes a claim for `owner` (a name for diagnostics); it is held until the handle is
    /// released or destroyed.
    PauseClaim Claim(std::string owner);
    bool Any() const { return !mHeld.empty(); }
    std::size_t Count() const { return mHeld.size(); }
    /// The owners holding a claim, oldest first.
    std::vector<std::string> Owners() const;

private:
    friend class PauseClaim;
    void Release(std::uint64_t id);

    struct Held {
        std::uint64_t Id;
        std::string Owner;
    };
    std::vector<Held> mHeld;
    std::uint64_t mNextId = 1;
};

}  // namespace Brackenholt
