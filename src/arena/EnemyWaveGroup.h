#pragma once
#include <string>
#include <vector>

#include "arena/EnemyWave.h"

namespace Brackenholt {

/// Waves played in order; the name and description only help authoring.
struct EnemyWaveGroup {
    std::string Name;
    std::string Description;
    std::vector<EnemyWave> Waves;
};

}  // namespace Brackenholt
