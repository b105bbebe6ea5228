/*
 * Keeps the held claims oldest first, since Claim appends and Release erases without reordering.
 */
#include "platform/core/PauseClaims.h"

#include <algorithm>
#include <utility>

namespace Brackenholt {

PauseClaim PauseClaims::Claim(std::string owner) {
    std::uint64_t id = mNextId++;
    mHeld.push_back(Held{id, std::move(owner)});
    // This object must be owned by a shared_ptr; otherwise the weak pointer is empty and the
    // handle could not release its claim.
    return PauseClaim(weak_from_this(), id);
}

std::vector<std::string> PauseClaims::Owners() const {
    std::vector<std::string> owners;
    for (const Held& h : mHeld) owners.push_back(h.Owner);
    return owners;
}

void PauseClaims::Release(std::uint64_t id) {
    auto it = std::find_if(mHeld.begin(), mHeld.end(), [id](const Held& h) { return h.Id == id; });
    if (it != mHeld.end()) mHeld.erase(it);
}

}  // namespace Brackenholt
