#include "devtools/CarefulSteering.h"

#include <algorithm>
#include <cmath>

namespace Brackenholt {

namespace {

// "Ahead" is what lies within this much of the way he walks (60 degrees either side).
constexpr float kAheadCos = 0.5f;
// Slower than this the hero is standing, and "ahead" is where he means to go.
constexpr float kMovingSpeed = 0.5f;

bool AboutToTouch(const AutoSteering::Field& field, const AutoSteering::Threat& threat, Vec2 walking, float gap,
                  Vec2 toward) {
    if (gap < CarefulSteering::NearAhead && toward.Dot(walking) >= kAheadCos) return true;
    float closing = (field.HeroVelocity - threat.Velocity).Dot(toward);
    return closing > 0 && gap < closing * CarefulSteering::SoonSeconds;
}

}  // namespace

bool CarefulSteering::TurnAway(const AutoSteering::Field& field, Vec2 heading, Vec2& away) {
    Vec2 walking = field.HeroVelocity.Length() > kMovingSpeed ? field.HeroVelocity.Normalized() : heading;
    Vec2 push{};
    bool seen = false;
    for (const AutoSteering::Threat& threat : field.Threats) {
        Vec2 offset = threat.Centre - field.Hero;
        float distance = offset.Length();
        if (distance < 1e-4f) continue;
        Vec2 toward = offset / distance;
        float gap = std::max(0.0f, distance - threat.Radius - field.HeroRadius);
        if (!AboutToTouch(field, threat, walking, gap, toward)) continue;
        seen = true;
        push -= toward * (1.0f / (0.25f + gap));
    }
    if (!seen) return false;
    // Pushed from both sides alike he steps aside, across the way he walked.
    away = push.SqrLength() > 1e-6f ? push.Normalized() : Vec2{-walking.y, walking.x};
    return true;
}

}  // namespace Brackenholt
