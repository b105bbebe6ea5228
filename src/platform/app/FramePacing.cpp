/*
 * Adds up the time of still, untouched frames; any input or movement starts the count again from
 * zero.
 */
#include "platform/app/FramePacing.h"

namespace Brackenholt {

void FramePacing::AfterFrame(float unscaledDeltaTime, bool standingStill, bool hadInput) {
    if (hadInput || !standingStill) {
        mQuiet = 0;
        mResting = false;
        return;
    }
    mQuiet += unscaledDeltaTime;
    mResting = mQuiet >= kQuietSeconds;
}

}  // namespace Brackenholt
