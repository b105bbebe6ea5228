#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/Handle.h"
#include "platform/core/ObservableValue.h"

namespace Brackenholt {

class SimpleSword;
class SuperBomb;
class GameObject;

/// The ability switchboard of the game scene: activates each ability object once its
/// unlock flag is on, and has the level-up system choose the run's weapons.
class AbilityController : public GameComponent {
public:
    // Qualified: each field is named after its ability's class.
    Ref<Brackenholt::SimpleSword> SimpleSword;
    /// The guard swords', knife's and basketball's objects; skipped while empty.
    ObjectHandle RotateSword;
    ObjectHandle SimpleKnife;
    ObjectHandle BasketBallAbility;
    Ref<Brackenholt::SuperBomb> SuperBomb;

    static void DeclareFields(FieldList<AbilityController>& f);

    void Start() override;

private:
    /// Activates the object each time the flag is true; a false flag changes nothing.
    void ActivateWhenOn(ObservableValue<bool>& flag, ObjectHandle ability);
};

}  // namespace Brackenholt
