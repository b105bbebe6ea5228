/*
 * Links a collider to the object it belongs to, so that contact code can ask whether it touched an
 * enemy.
 */
#include "arena/HitHurtBox.h"

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/Collider2D.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(HitHurtBox);

GameObject* HitHurtBox::EnemyOwnerOf(const Collider2D& collider) {
    auto* box = collider.Object().GetComponent<HitHurtBox>();
    if (!box) return nullptr;
    GameObject* owner = box->Owner.Get();
    return owner && owner->CompareTag("Enemy") ? owner : nullptr;
}

void HitHurtBox::OnCreate() { mCollider2D = Object().GetComponent<Collider2D>(); }

void HitHurtBox::Start() {
    // An authored Owner wins; a box with neither Owner nor parent stays ownerless, and
    // EnemyOwnerOf then returns null.
    if (Owner.IsEmpty() && Object().Parent()) Owner = Object().Parent()->Handle();
}

}  // namespace Brackenholt
