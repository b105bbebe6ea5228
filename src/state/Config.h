/*
 * Holds compile-time starting numbers for the abilities. Global uses them both to define its run
 * values and to restore them in ResetData, so one change here moves both together.
 */
#pragma once

namespace Brackenholt {

/// The initial ability parameters, which run values start from and return to.
class Config {
public:
    Config() = delete;

    static constexpr float InitSimpleSwordDamage = 3.0f;
    static constexpr float InitSimpleSwordDuration = 1.5f;
    static constexpr int InitSimpleSwordCount = 3;
    static constexpr float InitSimpleSwordRange = 3.0f;
    static constexpr float InitSimpleKnifeDamage = 5.0f;
    static constexpr float InitSimpleKnifeDuration = 1.0f;
    static constexpr int InitSimpleKnifeCount = 3;
    static constexpr float InitRotateSwordDamage = 5.0f;
    static constexpr int InitRotateSwordCount = 1;
    static constexpr float InitRotateSwordSpeed = 2.0f;
    static constexpr float InitRotateSwordRange = 2.0f;
    static constexpr float InitBasketBallDamage = 5.0f;
    static constexpr float InitBasketBallSpeed = 10.0f;
    static constexpr int InitBasketBallCount = 1;
    static constexpr float InitBombDamage = 10.0f;
    // Starting bound for a random draw: once bombs are unlocked, GeneratePowerUp drops one when
    // the draw is below this value and no bomb already lies in the world.
    static constexpr float InitBombPercent = 0.05f;
    static constexpr float InitCriticalRate = 0.05f;
    static constexpr float InitCollectableArea = 1.0f;
};

}  // namespace Brackenholt
