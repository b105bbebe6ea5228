#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

class Collider2D;
class Rigidbody2D;

/// A solid contact as one of its two colliders sees it, handed to collision-begin handlers.
struct Collision2D {
    /// The other collider.
    Collider2D* Collider = nullptr;
    /// The receiving collider (useful when an object has several).
    Collider2D* OwnCollider = nullptr;
    /// The other collider's attached rigid body, or null for a static collider.
    Rigidbody2D* OtherBody = nullptr;
    /// World normal of the first contact point, from the other collider toward the receiver
    /// (a ball landing on a floor sees (0, 1)).
    Vec2 Normal;
    /// World position of the first contact point.
    Vec2 Point;
    /// Velocity of the other collider relative to the receiver at the contact point, taken
    /// as the contact began (before the step resolved it).
    Vec2 RelativeVelocity;
};

}  // namespace Brackenholt
