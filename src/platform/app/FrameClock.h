#pragma once
#include <chrono>

namespace Brackenholt {

/// Measures real frames: the time since the last frame began (capped, so a debugger stop
/// or a dragged window does not make the game leap), how long this frame took, and the
/// wait for the target frame rate on hosts that do not pace frames themselves.
class FrameClock {
public:
    /// The length of the frame about to begin; `first` is used for the very first frame.
    float NextDeltaTime(float first);
    void BeginFrame() { mBegin = Clock::now(); }
    double MillisecondsSinceBegin() const;
    /// Sleeps, then spins briefly, until 1/fps seconds have passed since BeginFrame.
    void WaitForFrameRate(int fps) const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point mBegin{};
    Clock::time_point mLastBegin{};
    bool mStarted = false;
};

}  // namespace Brackenholt
