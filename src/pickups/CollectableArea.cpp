/*
 * Identifies the collecting circle by its component and keeps its radius equal to the global
 * value.
 */
#include "pickups/CollectableArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(CollectableArea);

bool CollectableArea::IsCollector(const Collider2D& other) {
    return other.Object().GetComponent<CollectableArea>() != nullptr;
}

void CollectableArea::Start() {
    auto* circle = Object().GetComponent<CircleCollider2D>();
    if (!circle) return;
    // The lambda holds a raw pointer to the circle, so the subscription is bound to the object
    // that owns it.
    Global::CollectableArea.RegisterWithInitValue([circle](float radius) { circle->SetRadius(radius); })
        .BindTo(Object());
}

}  // namespace Brackenholt
