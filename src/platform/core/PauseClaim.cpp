/*
 * Moves a claim between handles and gives it back at most once, with an mId of 0 marking a handle
 * that holds nothing.
 */
#include "platform/core/PauseClaim.h"

#include <utility>

#include "platform/core/PauseClaims.h"

namespace Brackenholt {

PauseClaim::PauseClaim(PauseClaim&& other) noexcept
    : mClaims(std::move(other.mClaims)), mId(std::exchange(other.mId, 0)) {}

PauseClaim& PauseClaim::operator=(PauseClaim&& other) noexcept {
    if (this != &other) {
        // Gives back the current claim first; overwriting its id would leave it held with no
        // handle to release it.
        Release();
        mClaims = std::move(other.mClaims);
        mId = std::exchange(other.mId, 0);
    }
    return *this;
}

bool PauseClaim::Held() const { return mId != 0 && !mClaims.expired(); }

void PauseClaim::Release() {
    if (mId == 0) return;
    if (auto claims = mClaims.lock()) claims->Release(mId);
    mId = 0;
    mClaims.reset();
}

}  // namespace Brackenholt
