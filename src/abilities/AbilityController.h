#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/Handle.h"
#include "platform/core/ObservableValue.h"

namespace Brackenholt {

class SimpleSword;
class RotateSword;
class SimpleKnife;
class BasketBallAbility;
class SuperBomb;
class GameObject;

/// The ability switchboard of the game scene: activates each ability object once its
/// unlock flag is on, and has the level-up system choose the run's weapons.
class AbilityController : public GameComponent {
public:
    // Qualified: each field is named after its ability's class.
    Ref<Brackenholt::SimpleSword> SimpleSword;
    Ref<Brackenholt::RotateSword> RotateSword;
    Ref<Brackenholt::SimpleKnife> SimpleKnife;
    Ref<Brackenholt::BasketBallAbility> BasketBallAbility;
    Ref<Brackenholt::SuperBomb> SuperBomb;

    static void DeclareFields(FieldList<AbilityController>& f);

    void Start() override;

private:
    /// Activates the object each time the flag is true; a false flag changes nothing.
    void ActivateWhenOn(ObservableValue<bool>& flag, ObjectHandle ability);
};

}  // namespace Brackenholt
