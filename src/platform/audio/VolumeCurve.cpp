/*
 * Maps a slider position to decibels along a straight line and then to a linear gain: 0.5 gives
 * -15 dB, about 0.178.
 */
#include "platform/audio/VolumeCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brackenholt {

float VolumeCurve::GainDb(float position) {
    if (!(position > 0)) return -std::numeric_limits<float>::infinity();  // NaN too
    position = std::min(position, 1.0f);
    return -RangeDb * (1 - position);
}

float VolumeCurve::Gain(float position) {
    const float db = GainDb(position);
    return std::isinf(db) ? 0.0f : std::pow(10.0f, db / 20);
}

}  // namespace Brackenholt
