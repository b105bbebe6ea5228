#pragma once

namespace Brackenholt {

/// How a volume slider's position (0 to 1) becomes a gain: evenly spaced steps sound evenly
/// spaced, because the ear hears ratios. The top is full level, each tenth is 3 dB less,
/// and 0 is silence.
class VolumeCurve {
public:
    static constexpr float RangeDb = 30;

    /// The linear gain for a slider position; positions outside [0, 1] are taken as the ends.
    static float Gain(float position);
    /// The same in dB (-inf at 0).
    static float GainDb(float position);
};

}  // namespace Brackenholt
