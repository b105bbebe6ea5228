#pragma once
#include "platform/physics/Collider2D.h"

namespace Brackenholt {

/// A circle collider; the radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    static void DeclareFields(FieldList<CircleCollider2D>& f);

    float Radius() const { return mRadius; }
    void SetRadius(float radius);
    ColliderShapeKind ShapeKind() const override { return ColliderShapeKind::Circle; }

private:
    float mRadius = 0.5f;
};

}  // namespace Brackenholt
