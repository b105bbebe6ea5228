#pragma once

namespace Brackenholt {

/// Seconds summed frame by frame that say when a delay is over. A delay ends in the frame
/// in which the elapsed time reaches it, at any frame rate. Summed in float, 120 frames of
/// 1/60 s give 1.9999988 and a 2 s delay took a frame more; so the sum is a double, and a
/// tolerance of a microsecond, far under any frame, absorbs the rounding of each float
/// frame time itself (1/fps is rarely exact in float).
class Stopwatch {
public:
    static constexpr double Tolerance = 1e-6;

    void Add(float seconds) { mSeconds += static_cast<double>(seconds); }
    void Reset() { mSeconds = 0; }
    /// For a restored run only: the elapsed seconds as they were saved.
    void Set(double seconds) { mSeconds = seconds; }
    double Seconds() const { return mSeconds; }
    /// Whether `delay` seconds have passed; always true for a delay of 0 or less.
    bool Reached(double delay) const { return mSeconds + Tolerance >= delay; }
    /// The part of `duration` that has passed, in [0, 1]; exactly 1 once it is reached.
    float Fraction(double duration) const {
        if (duration <= 0 || Reached(duration)) return 1.0f;
        return mSeconds <= 0 ? 0.0f : static_cast<float>(mSeconds / duration);
    }

private:
    double mSeconds = 0;
};

}  // namespace Brackenholt
