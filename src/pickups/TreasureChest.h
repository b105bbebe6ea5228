#pragma once
#include "arena/GameplayObject.h"
#include "platform/core/Fields.h"

namespace Brackenholt {

class CircleCollider2D;

/// The chest pickup: collected, it opens the chest panel of the HUD.
class TreasureChest : public GameplayObject {
public:
    Ref<CircleCollider2D> SelfCollider2D;

    static void DeclareFields(FieldList<TreasureChest>& f);

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    Collider2D* GetCollider2D() const override;
};

}  // namespace Brackenholt
