#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace Brackenholt {

class Random;

/// A point on the border of the spawn rectangle, kept as a side and a share of its length
/// rather than a position, so that it stays on the border while the rectangle follows the
/// camera: an enemy can be given its place before it is made.
struct BorderPoint {
    enum class Side : std::uint8_t { Left, Right, Bottom, Top };
    Side Edge = Side::Left;
    /// 0 at the side's lower or left end, 1 at its upper or right end.
    float Along = 0;

    /// The spawner's draws, in its order: which pair of sides, which of the two, then where
    /// along it.
    static BorderPoint Draw(Random& rng);
    /// Where it lies on the rectangle from `low` (LB) to `high` (RT) as it stands now.
    Vec2 On(Vec2 low, Vec2 high) const;
};

}  // namespace Brackenholt
