/*
 * Turns a base damage into a single Hurt call, either critical or normal.
 */
#include "abilities/DamageSystem.h"

#include "arena/IEnemy.h"
#include "platform/core/Engine.h"
#include "state/Global.h"

namespace Brackenholt {

void DamageSystem::CalculateDamage(float baseDamage, IEnemy* enemy, int maxNormalDamage, float criticalDamageTimes) {
    if (!enemy) return;
    Random& random = Engine::Current().Rng();
    float rate = Global::DamageRate.Value();
    bool critical = random.Value() < Global::CriticalRate.Value();
    // With rate 1.5, base 4 and the weapons' shared constants, a normal hit deals 5 to 7 and a
    // critical one 12 to 30.
    float value = critical ? rate * baseDamage * random.Range(2.0f, criticalDamageTimes)
                           : rate * baseDamage + static_cast<float>(random.Range(-1, maxNormalDamage));
    enemy->Hurt(value, false, critical);
}

}  // namespace Brackenholt
