#pragma once

namespace Brackenholt {

class IEnemy;

/// The one damage rule of the weapons: the run's multiplier, a critical roll, and a small
/// spread on normal hits.
class DamageSystem {
public:
    /// What every weapon passes: a spread of -1, 0 or +1, and criticals of 2 to 5 times.
    static constexpr int MaxNormalDamage = 2;
    static constexpr float CriticalDamageTimes = 5;

    /// Hurts the enemy once (never forced); without an enemy it draws nothing and does nothing.
    static void CalculateDamage(float baseDamage, IEnemy* enemy, int maxNormalDamage, float criticalDamageTimes);
};

}  // namespace Brackenholt
