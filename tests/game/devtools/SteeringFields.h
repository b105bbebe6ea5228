#pragma once
// Small hand-built fields for the built-in players' steering tests.
#include <algorithm>
#include <cmath>

#include "devtools/AutoSteering.h"

namespace Brackenholt::SteeringFields {

inline AutoSteering::Threat Slime(Vec2 at, Vec2 velocity = {}) {
    AutoSteering::Threat t;
    t.Centre = at;
    t.Velocity = velocity;
    t.Radius = 0.34f;
    return t;
}

inline float Degrees(Vec2 a, Vec2 b) {
    return std::acos(std::clamp(a.Normalized().Dot(b.Normalized()), -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace Brackenholt::SteeringFields
