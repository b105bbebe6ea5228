/*
 * Turns the boss countdown and the number of living bosses into a banner opacity, and separately
 * sums the bosses' health into one fraction.
 */
#include "effects/BossAlert.h"

#include <algorithm>

#include "arena/EnemyMiniBoss.h"
#include "platform/core/World.h"

namespace Brackenholt {

void BossAlert::Update(std::optional<float> secondsToBoss, int bossesAlive, float dt) {
    // Only a rise in the count restarts the hold; a death does not. The timer stops at
    // HoldSeconds, which means no hold is running.
    if (bossesAlive > mAlive) mSinceArrival = 0;
    else mSinceArrival = std::min(HoldSeconds, mSinceArrival + dt);
    mAlive = bossesAlive;
    bool on = (secondsToBoss && *secondsToBoss <= LeadSeconds) || mSinceArrival < HoldSeconds;
    float step = dt / FadeSeconds;
    mAlpha = std::clamp(mAlpha + (on ? step : -step), 0.0f, 1.0f);
}

std::optional<float> BossAlert::BossHealth(const World& world) {
    float hp = 0, start = 0;
    for (const EnemyMiniBoss* boss : world.FindAll<EnemyMiniBoss>()) {
        if (boss->HP <= 0) continue;
        // Bosses at 50 of 100 and 100 of 100 give 150 / 200 = 0.75.
        hp += boss->HP;
        // Not started yet: it stands at its full HP.
        start += std::max(boss->StartHP(), boss->HP);
    }
    if (start <= 0) return std::nullopt;
    return std::clamp(hp / start, 0.0f, 1.0f);
}

}  // namespace Brackenholt
