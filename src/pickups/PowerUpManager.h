#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"

namespace Brackenholt {

class Exp;
class Coin;
class HP;
class Bomb;
class GetAllExp;
class TreasureChest;
class GameObject;

/// Holds one template per pickup kind for the drop table, and hosts the magnet's routine.
class PowerUpManager : public GameComponent {
public:
    // Qualified: each field is named after its pickup's class.
    Ref<Brackenholt::Exp> Exp;
    Ref<Brackenholt::Coin> Coin;
    Ref<Brackenholt::HP> HP;
    Ref<Brackenholt::Bomb> Bomb;
    Ref<Brackenholt::GetAllExp> GetAllExp;
    Ref<Brackenholt::TreasureChest> TreasureChest;

    /// The holder of the current scene, or null.
    static PowerUpManager* Default;

    static void DeclareFields(FieldList<PowerUpManager>& f);

    /// A copy of the template, placed at the position and activated; null without a template.
    static GameObject* Spawn(const ComponentRefBase& pickupTemplate, Vec3 position);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ClearDefault();
};

}  // namespace Brackenholt
