/*
 * Swaps the physics world's gravity on creation and puts the old value back on destruction.
 * mApplied limits the restore to a swap that happened, so prototypes and worlds without physics
 * leave gravity alone.
 */
#include "platform/physics/Gravity2D.h"

#include "platform/core/Engine.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/PhysicsWorld.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Gravity2D);

void Gravity2D::OnCreate() {
    if (!GetWorld().HasEngine() || Object().IsPrototype()) return;
    PhysicsWorld* physics = PhysicsWorld::Find(GetEngine());
    if (!physics) return;
    mPrevious = physics->Gravity();
    physics->SetGravity(Gravity);
    mApplied = true;
}

void Gravity2D::OnDestroy() {
    if (!mApplied) return;
    if (PhysicsWorld* physics = PhysicsWorld::Find(GetEngine())) physics->SetGravity(mPrevious);
    mApplied = false;
}

}  // namespace Brackenholt
