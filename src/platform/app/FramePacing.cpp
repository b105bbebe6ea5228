#include "platform/app/FramePacing.h"

namespace Brackenholt {

void FramePacing::AfterFrame(float unscaledDeltaTime, float timeScale, bool hadInput) {
    if (hadInput || timeScale > 0) {
        mQuiet = 0;
        mResting = false;
        return;
    }
    mQuiet += unscaledDeltaTime;
    mResting = mQuiet >= kQuietSeconds;
}

}  // namespace Brackenholt
