#pragma once

#include "platform/core/FrameSplit.h"

namespace Brackenholt {

/// Bounds the game time one real frame may cover. A frame that came late is caught up with a
/// few physics steps; but when a step costs about as much wall time as it simulates, each
/// catching-up frame makes the next one later still, and the frame rate sinks to a few a
/// second. Then every frame takes one step and the game runs slower than real time instead,
/// at the best rate that one step a frame allows.
/// It only chooses the frame time handed to the engine, which recordings keep: a replay runs
/// the same steps without it.
class CatchUpLimit {
public:
    /// Steps one frame may take while the game keeps up.
    static constexpr int kMaxSteps = 3;

    /// The game time of the frame about to run, given the real time since the last one began.
    float FrameTime(float realSeconds) const;
    /// After each frame: where its time went and how long all its work took, in milliseconds.
    void AfterFrame(const FrameSplit& split, double workMs);
    /// False while the game cannot keep up and takes one step a frame.
    bool CatchingUp() const { return mCatchingUp; }

private:
    double mStepMs = 0;   // smoothed wall time of one physics step
    double mOtherMs = 0;  // smoothed wall time of the rest of a frame
    bool mCatchingUp = true;
};

}  // namespace Brackenholt
