#pragma once
#include "devtools/AutoSteering.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// A new player who watches the screen: he walks where he likes, but when an enemy is about to
/// touch him (just ahead of where he walks, or closing fast) he pulls the finger away from it.
/// It reads only what is on screen now, positions and the way things move: no look-ahead.
class CarefulSteering {
public:
    /// How near ahead an enemy's edge makes him turn, and how soon a closing one does.
    static constexpr float NearAhead = 2.5f;
    static constexpr float SoonSeconds = 0.5f;

    /// Whether something is about to touch the hero walking along `heading` (a unit vector);
    /// if so, `away` is the unit direction away from it (from all of them, the nearest most).
    static bool TurnAway(const AutoSteering::Field& field, Vec2 heading, Vec2& away);
};

}  // namespace Brackenholt
