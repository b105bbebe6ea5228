#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace Brackenholt {

/// A polyline collider, solid from both sides, through its points in the object's local space.
class EdgeCollider2D : public Collider2D {
public:
    static void DeclareFields(FieldList<EdgeCollider2D>& f);

    const std::vector<Vec2>& Points() const { return mPoints; }
    /// Moving points keeps the contacts; a different number of points starts them anew.
    void SetPoints(std::vector<Vec2> points);
    ColliderShapeKind ShapeKind() const override { return ColliderShapeKind::Edge; }

private:
    std::vector<Vec2> mPoints{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace Brackenholt
