#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/PauseClaims.h"

namespace Brackenholt {

/// Frame timing of one engine: scaled and unscaled frame time, the time scale, the frame
/// counter since the application started and the target frame rate. The time scale in
/// force is 0 while any pause claim is held, whatever scale was set.
class Time {
public:
    /// Seconds of one physics step, in scaled time.
    static constexpr float FixedDeltaTime = 0.02f;

    float DeltaTime() const { return mUnscaledDeltaTime * TimeScale(); }
    float UnscaledDeltaTime() const { return mUnscaledDeltaTime; }
    float TimeScale() const { return mPauses->Any() ? 0.0f : mTimeScale; }
    /// The scale set by SetTimeScale, which holds again once every pause claim is released.
    float BaseTimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale < 0 ? 0 : scale; }
    /// Holds the run paused until the handle is released: pausing panels take one each,
    /// so that closing one of them cannot resume the run under another.
    PauseClaim ClaimPause(std::string owner) { return mPauses->Claim(std::move(owner)); }
    const PauseClaims& Pauses() const { return *mPauses; }
    /// Frames begun since the application started; the first frame is 0.
    std::uint64_t FrameCount() const { return mFrameCount; }
    /// Scaled seconds since the application started.
    double ScaledTime() const { return mScaledTime; }
    double UnscaledTime() const { return mUnscaledTime; }
    int TargetFrameRate() const { return mTargetFrameRate; }
    void SetTargetFrameRate(int fps) { mTargetFrameRate = fps; }
    /// Fraction of a physics step that scaled time has run past the last step, for drawing.
    float PhysicsInterpolation() const { return mPhysicsInterpolation; }

    /// Called by the engine at the start of a frame with its measured or fixed length.
    void BeginFrame(float unscaledDeltaTime, bool first);
    void SetPhysicsInterpolation(float alpha) { mPhysicsInterpolation = alpha; }
    /// For a restored run: the clock as it was saved, so that what follows the frame count
    /// goes on from the same frame.
    void RestoreClock(std::uint64_t frameCount, double scaledTime, double unscaledTime) {
        mFrameCount = frameCount;
        mScaledTime = scaledTime;
        mUnscaledTime = unscaledTime;
    }

private:
    float mUnscaledDeltaTime = 0;
    float mTimeScale = 1;
    std::shared_ptr<PauseClaims> mPauses = std::make_shared<PauseClaims>();
    std::uint64_t mFrameCount = 0;
    double mScaledTime = 0;
    double mUnscaledTime = 0;
    int mTargetFrameRate = 60;
    float mPhysicsInterpolation = 0;
};

}  // namespace Brackenholt
