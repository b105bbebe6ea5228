#include "arena/GameplayObject.h"

#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/physics/Collider2D.h"

namespace Brackenholt {

void GameplayObject::WriteState(SnapshotWriter& out) const { out.Bool(mInScreen); }

void GameplayObject::ReadState(SnapshotReader& in) {
    // Off screen it is as it was copied; the renderer judges it at the end of the frame.
    if (in.Bool() && in.Ok()) OnBecameVisible();
}

void GameplayObject::OnBecameVisible() {
    if (Collider2D* collider = GetCollider2D()) collider->SetEnabled(true);
    mInScreen = true;
}

void GameplayObject::OnBecameInvisible() {
    if (Collider2D* collider = GetCollider2D()) collider->SetEnabled(false);
    mInScreen = false;
}

}  // namespace Brackenholt
