/*
 * Publishes the live manager through the static Default and turns pickup templates into placed,
 * active copies. OnCreate sets Default, and both the OnDestroyCalled callback and OnDestroy clear
 * it.
 */
#include "pickups/PowerUpManager.h"

#include "pickups/Bomb.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "pickups/GetAllExp.h"
#include "pickups/HP.h"
#include "pickups/TreasureChest.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(PowerUpManager);

PowerUpManager* PowerUpManager::Default = nullptr;

void PowerUpManager::DeclareFields(FieldList<PowerUpManager>& f) {
    f.Add("Exp", &PowerUpManager::Exp)
        .Add("Coin", &PowerUpManager::Coin)
        .Add("HP", &PowerUpManager::HP)
        .Add("Bomb", &PowerUpManager::Bomb)
        .Add("GetAllExp", &PowerUpManager::GetAllExp)
        .Add("TreasureChest", &PowerUpManager::TreasureChest);
}

void PowerUpManager::OnCreate() {
    Default = this;
    Object().OnDestroyCalled([this] { ClearDefault(); });
}

void PowerUpManager::OnDestroy() { ClearDefault(); }

void PowerUpManager::ClearDefault() {
    // The comparison lets both routes call this and keeps a manager that is torn down late from
    // clearing a successor that has already taken Default.
    if (Default == this) Default = nullptr;
}

GameObject* PowerUpManager::Spawn(const ComponentRefBase& pickupTemplate, Vec3 position) {
    GameObject* original = pickupTemplate.Object.GetEvenIfDestroyed();
    if (!original) return nullptr;
    GameObject* copy = original->GetWorld().Instantiate(*original);
    copy->SetPosition(position);
    // Activation follows placement, so a copy of an inactive template becomes active at its final
    // position.
    copy->SetActive(true);
    return copy;
}

}  // namespace Brackenholt
