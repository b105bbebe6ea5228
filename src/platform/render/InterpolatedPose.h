#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

/// Implemented by a component whose object is drawn at a pose other than its transform: a
/// dynamic body between its last two physics states. Sprites on the object or below it are
/// drawn at that pose; game code keeps seeing the physics pose in the transform.
class InterpolatedPose {
public:
    virtual ~InterpolatedPose() = default;
    /// The world pose to draw at, `alpha` (0..1) of a physics step past the last state;
    /// false when the object is drawn where its transform is (not a dynamic body).
    virtual bool DrawnPose(float alpha, Vec2& position, float& rotationDegrees) const = 0;
};

}  // namespace Brackenholt
