#pragma once

namespace Brackenholt {

/// Decides when a window's frames may slow down: while the game stands still (time scale 0:
/// a pause, a choice, an end screen; or a menu the game says is at rest) and the player has
/// not touched anything for a moment,
/// a few frames a second show everything that can change, at a small share of the cost. The
/// first input brings the full rate back at once.
class FramePacing {
public:
    /// Frames a second at rest.
    static constexpr int kRestingFrameRate = 15;
    /// Seconds without input before resting.
    static constexpr double kQuietSeconds = 0.5;

    /// After each frame: its unscaled length, whether the game stood still and whether input came.
    void AfterFrame(float unscaledDeltaTime, bool standingStill, bool hadInput);
    bool Resting() const { return mResting; }
    /// The frame rate to wait for, given the game's target.
    int FrameRate(int target) const { return mResting && target > kRestingFrameRate ? kRestingFrameRate : target; }
    /// In the browser: run on every n-th animation frame (of 60 a second).
    int AnimationFrameDivider() const { return mResting ? 60 / kRestingFrameRate : 1; }

private:
    double mQuiet = 0;
    bool mResting = false;
};

}  // namespace Brackenholt
