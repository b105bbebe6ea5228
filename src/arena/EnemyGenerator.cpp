#include "arena/EnemyGenerator.h"

namespace Brackenholt {

ObservableValue<int> EnemyGenerator::EnemyCount{0};

}  // namespace Brackenholt
