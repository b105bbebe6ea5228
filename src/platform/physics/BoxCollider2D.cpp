/*
 * Registers the box collider, adds its size to the base class's fields and reports a new size
 * through ShapeChanged.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::DeclareFields(FieldList<BoxCollider2D>& f) {
    Collider2D::DeclareFields(f);
    f.Add("Size", &BoxCollider2D::mSize).Within(0, 1000);
}

void BoxCollider2D::SetSize(Vec2 size) {
    mSize = size;
    ShapeChanged();
}

}  // namespace Brackenholt
