#pragma once
#include "pickups/PowerUp.h"
#include "platform/core/Fields.h"

namespace Brackenholt {

class CircleCollider2D;

/// An experience pickup: one point of experience on arrival.
class Exp : public PowerUp {
public:
    Ref<CircleCollider2D> selfCollider2D;

    static void DeclareFields(FieldList<Exp>& f);

    void Execute() override;
    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    Collider2D* GetCollider2D() const override;
};

}  // namespace Brackenholt
