#pragma once
#include "platform/core/GameComponent.h"

namespace Brackenholt {

class Collider2D;

/// Marks the hero's collecting circle, whose radius follows Global::CollectableArea.
class CollectableArea : public GameComponent {
public:
    /// Whether the collider is a collecting area: pickups react only to those.
    static bool IsCollector(const Collider2D& other);

    void Start() override;
};

}  // namespace Brackenholt
