#include "platform/app/CatchUpLimit.h"

#include <algorithm>
#include <limits>

#include "platform/core/Time.h"

namespace Brackenholt {

namespace {
// Costs are smoothed over about ten frames, so that one hitch does not switch the mode.
constexpr double kSmoothing = 0.1;
// Catching up resumes only with a margin, so that the mode does not flip every few frames.
constexpr double kResumeShare = 0.75;

double Smoothed(double average, double sample) { return average + (sample - average) * kSmoothing; }
}  // namespace

float CatchUpLimit::FrameTime(float realSeconds) const {
    const float limit = Time::FixedDeltaTime * static_cast<float>(mCatchingUp ? kMaxSteps : 1);
    return std::min(realSeconds, limit);
}

void CatchUpLimit::AfterFrame(const FrameSplit& split, double workMs) {
    mOtherMs = Smoothed(mOtherMs, std::max(0.0, workMs - split.PhysicsMs));
    if (split.PhysicsSteps > 0) mStepMs = Smoothed(mStepMs, split.PhysicsMs / split.PhysicsSteps);
    // The frame length at which the steps a frame needs cost as much as the time they cover:
    // frames settle there when catching up, and never when a step costs its own time or more.
    const double stepMs = Time::FixedDeltaTime * 1000.0;
    const double settled =
        mStepMs >= stepMs ? std::numeric_limits<double>::infinity() : mOtherMs / (1.0 - mStepMs / stepMs);
    const double limitMs = stepMs * kMaxSteps;
    if (mCatchingUp && settled > limitMs) mCatchingUp = false;
    else if (!mCatchingUp && settled < limitMs * kResumeShare) mCatchingUp = true;
}

}  // namespace Brackenholt
