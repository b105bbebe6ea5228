/*
 * Advances the frame clocks, with scaled time following the time scale set when the frame begins.
 */
#include "platform/core/Time.h"

namespace Brackenholt {

void Time::BeginFrame(float unscaledDeltaTime, bool first) {
    if (!first) ++mFrameCount;
    mUnscaledDeltaTime = unscaledDeltaTime;
    mUnscaledTime += unscaledDeltaTime;
    mScaledTime += static_cast<double>(DeltaTime());
}

}  // namespace Brackenholt
