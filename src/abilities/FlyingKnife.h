#pragma once
#include "platform/core/GameComponent.h"

namespace Brackenholt {

/// A thrown knife: the root of the knife template, carrying its body and trigger. It counts
/// the enemy hit boxes it has passed through; the knife ability sets it up and ends it.
class FlyingKnife : public GameComponent {
public:
    int AttackCount() const { return attackCount; }
    void ResetAttackCount() { attackCount = 0; }
    /// One more hit, whether the enemy took the damage or not; returns the new count.
    int CountHit() { return ++attackCount; }

private:
    int attackCount = 0;
};

}  // namespace Brackenholt
