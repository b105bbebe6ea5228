#pragma once
#include "platform/core/ObservableValue.h"

namespace Brackenholt {

// The wave spawner itself is added to this class with the arena.
class EnemyGenerator {
public:
    /// Enemies alive in the current run.
    static ObservableValue<int> EnemyCount;
};

}  // namespace Brackenholt
