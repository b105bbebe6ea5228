#pragma once
#include <string>

#include "platform/core/Handle.h"

namespace Brackenholt {

/// One wave of the script: every GenerateDuration seconds one EnemyPrefab, for Seconds.
struct EnemyWave {
    /// Authoring labels; the game plays every wave, Active or not.
    std::string Name;
    bool Active = true;
    float GenerateDuration = 1;
    /// A template whose root carries an IEnemy.
    ObjectHandle EnemyPrefab;
    int Seconds = 10;
    float HPScale = 1;
    float SpeedScale = 1;
};

}  // namespace Brackenholt
