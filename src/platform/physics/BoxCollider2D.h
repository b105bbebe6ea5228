#pragma once
#include "platform/physics/Collider2D.h"

namespace Brackenholt {

/// A rectangle collider turned with its object; the size is scaled with the object.
class BoxCollider2D : public Collider2D {
public:
    static void DeclareFields(FieldList<BoxCollider2D>& f);

    Vec2 Size() const { return mSize; }
    void SetSize(Vec2 size);
    ColliderShapeKind ShapeKind() const override { return ColliderShapeKind::Box; }

private:
    Vec2 mSize{1, 1};
};

}  // namespace Brackenholt
