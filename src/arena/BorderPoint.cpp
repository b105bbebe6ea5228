#include "arena/BorderPoint.h"

#include <cmath>

#include "platform/core/Random.h"

namespace Brackenholt {

namespace {

// As Random::Range maps its draw, so that a point placed at once lands where a drawn range
// would; kept within the two ends, which the rounding of a + (b - a) * t need not be.
float Between(float a, float b, float t) {
    if (t >= 1.0f) return b;
    return std::fmin(std::fmax(a + (b - a) * t, std::fmin(a, b)), std::fmax(a, b));
}

}  // namespace

BorderPoint BorderPoint::Draw(Random& rng) {
    BorderPoint p;
    bool leftOrRight = rng.Range(0, 2) == 0;
    if (leftOrRight) {
        p.Edge = rng.Range(0, 2) == 0 ? Side::Left : Side::Right;
        p.Along = rng.Value();
    } else {
        p.Along = rng.Value();
        p.Edge = rng.Range(0, 2) == 0 ? Side::Bottom : Side::Top;
    }
    return p;
}

Vec2 BorderPoint::On(Vec2 low, Vec2 high) const {
    switch (Edge) {
        case Side::Left: return {low.x, Between(low.y, high.y, Along)};
        case Side::Right: return {high.x, Between(low.y, high.y, Along)};
        case Side::Bottom: return {Between(low.x, high.x, Along), low.y};
        case Side::Top: return {Between(low.x, high.x, Along), high.y};
    }
    return {low.x, low.y};
}

}  // namespace Brackenholt
