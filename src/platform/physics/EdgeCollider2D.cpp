/*
 * Registers the polyline collider, adds its points to the base class's fields and reports a new
 * set of points through ShapeChanged.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::DeclareFields(FieldList<EdgeCollider2D>& f) {
    Collider2D::DeclareFields(f);
    f.Add("Points", &EdgeCollider2D::mPoints).Within(-1e4, 1e4);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    mPoints = std::move(points);
    ShapeChanged();
}

}  // namespace Brackenholt
