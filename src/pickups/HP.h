#pragma once
#include "pickups/PowerUp.h"
#include "platform/core/Fields.h"

namespace Brackenholt {

class CircleCollider2D;

/// A heart pickup: one hit point on arrival; a full-health hero leaves it lying.
class HP : public PowerUp {
public:
    Ref<CircleCollider2D> SelfCollider2D;

    static void DeclareFields(FieldList<HP>& f);

    void Execute() override;
    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    Collider2D* GetCollider2D() const override;
};

}  // namespace Brackenholt
