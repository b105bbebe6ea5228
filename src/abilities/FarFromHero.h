#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

class GameObject;

/// Whether a projectile at `projectile` has gone too far from the hero at `hero`.
using FarFromHeroTest = bool (*)(Vec3 projectile, Vec3 hero);

/// Removes a thrown projectile on the first frame it is too far from the hero, for as long as
/// it lives; nothing is removed while there is no hero.
void DespawnFarFromHero(GameObject& projectile, FarFromHeroTest tooFar);

}  // namespace Brackenholt
