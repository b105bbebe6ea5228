/*
 * Registers the circle collider, adds its radius to the base class's fields and reports a new
 * radius through ShapeChanged.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::DeclareFields(FieldList<CircleCollider2D>& f) {
    Collider2D::DeclareFields(f);
    f.Add("Radius", &CircleCollider2D::mRadius).Within(0, 1000);
}

void CircleCollider2D::SetRadius(float radius) {
    mRadius = radius;
    ShapeChanged();
}

}  // namespace Brackenholt
