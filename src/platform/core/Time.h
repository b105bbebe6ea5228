#pragma once
#include <cstdint>

namespace Brackenholt {

/// Frame timing of one engine: scaled and unscaled frame time, the time scale, the frame
/// counter since the application started and the target frame rate.
class Time {
public:
    /// Seconds of one physics step, in scaled time.
    static constexpr float FixedDeltaTime = 0.02f;

    float DeltaTime() const { return mUnscaledDeltaTime * mTimeScale; }
    float UnscaledDeltaTime() const { return mUnscaledDeltaTime; }
    float TimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale < 0 ? 0 : scale; }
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

private:
    float mUnscaledDeltaTime = 0;
    float mTimeScale = 1;
    std::uint64_t mFrameCount = 0;
    double mScaledTime = 0;
    double mUnscaledTime = 0;
    int mTargetFrameRate = 60;
    float mPhysicsInterpolation = 0;
};

}  // namespace Brackenholt
