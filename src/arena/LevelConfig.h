#pragma once
#include <vector>

#include "arena/EnemyWaveGroup.h"

namespace Brackenholt {

class ContentNode;

/// A wave script: `content/data/LevelConfig/<Name>.json`, one per difficulty.
class LevelConfig {
public:
    static constexpr const char* AssetTypeName = "LevelConfig";

    std::vector<EnemyWaveGroup> EnemyWaveGroups;

    /// Reads a script strictly: a wave must name an enemy template.
    static LevelConfig Parse(const ContentNode& root);
    /// Seconds of all waves together.
    int TotalSeconds() const;
};

}  // namespace Brackenholt
