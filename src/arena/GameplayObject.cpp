/*
 * Enables the collider when the object becomes visible and disables it when it becomes invisible,
 * with mInScreen recording which came last.
 */
#include "arena/GameplayObject.h"

#include "platform/physics/Collider2D.h"

namespace Brackenholt {

void GameplayObject::OnBecameVisible() {
    if (Collider2D* collider = GetCollider2D()) collider->SetEnabled(true);
    mInScreen = true;
}

void GameplayObject::OnBecameInvisible() {
    if (Collider2D* collider = GetCollider2D()) collider->SetEnabled(false);
    mInScreen = false;
}

}  // namespace Brackenholt
