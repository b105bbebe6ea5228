/*
 * Connects the unlock flags in Global to the ability objects of the scene. Start subscribes to
 * each flag through ActivateWhenOn, and the handler switches the matching object on when the flag
 * is true.
 */
#include "abilities/AbilityController.h"

#include "abilities/BasketBallAbility.h"
#include "abilities/RotateSword.h"
#include "abilities/SimpleKnife.h"
#include "abilities/SimpleSword.h"
#include "abilities/SuperBomb.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(AbilityController);

namespace {

// An unset reference gives an empty handle, which the flag handler then skips.
ObjectHandle ObjectOf(const ComponentRefBase& ref) { return ref.GetBase() ? ref.Object : ObjectHandle{}; }

}  // namespace

void AbilityController::DeclareFields(FieldList<AbilityController>& f) {
    f.Add("SimpleSword", &AbilityController::SimpleSword)
        .Add("RotateSword", &AbilityController::RotateSword)
        .Add("SimpleKnife", &AbilityController::SimpleKnife)
        .Add("BasketBallAbility", &AbilityController::BasketBallAbility)
        .Add("SuperBomb", &AbilityController::SuperBomb);
}

// The four weapon flags are subscribed before RandomWeapon runs, so a flag it turns on finds its
// listener in place. SuperBomb is subscribed afterwards and still gets its current value from the
// initial call.
void AbilityController::Start() {
    ActivateWhenOn(Global::SimpleSwordUnlocked, ObjectOf(SimpleSword));
    ActivateWhenOn(Global::SimpleKnifeUnlocked, ObjectOf(SimpleKnife));
    ActivateWhenOn(Global::RotateSwordUnlocked, ObjectOf(RotateSword));
    ActivateWhenOn(Global::BasketBallUnlocked, ObjectOf(BasketBallAbility));
    if (auto* upgrades = GetSystem<ExpUpgradeSystem>()) upgrades->RandomWeapon();
    ActivateWhenOn(Global::SuperBomb, ObjectOf(SuperBomb));
}

// The handler captures a handle, not a pointer, and resolves it at each change, because the
// ability object may be gone by then.
void AbilityController::ActivateWhenOn(ObservableValue<bool>& flag, ObjectHandle ability) {
    flag.RegisterWithInitValue([ability](bool on) {
            if (!on) return;
            if (GameObject* o = ability.Get()) o->SetActive(true);
        })
        .BindTo(Object());
}

}  // namespace Brackenholt
