#pragma once
#include "pickups/PowerUp.h"
#include "platform/core/Fields.h"

namespace Brackenholt {

class CircleCollider2D;

/// A coin pickup: one coin on arrival.
class Coin : public PowerUp {
public:
    Ref<CircleCollider2D> SelfCollider2D;

    static void DeclareFields(FieldList<Coin>& f);

    void Execute() override;
    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    Collider2D* GetCollider2D() const override;
};

}  // namespace Brackenholt
