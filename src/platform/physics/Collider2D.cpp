/*
 * Stores a collider's settings and passes changes on to the physics backend. OnCreate registers
 * the collider there and OnDestroy takes it out; mBackend is set only in between. Without an
 * engine or physics world it stays null, and the setters merely store their values.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Collider2D);

void Collider2D::OnCreate() {
    if (!GetWorld().HasEngine()) return;
    PhysicsWorld* physics = PhysicsWorld::Find(GetEngine());
    if (!physics) return;
    mBackend = &physics->Backend();
    Object().AddTransformHook(this);
    mBackend->AddCollider(*this);
}

void Collider2D::OnEnable() {
    if (mBackend) mBackend->ColliderFilterChanged(*this);
}

void Collider2D::OnDisable() {
    if (mBackend) mBackend->ColliderFilterChanged(*this);
}

void Collider2D::OnDestroy() {
    if (!mBackend) return;
    Object().RemoveTransformHook(this);
    mBackend->RemoveCollider(*this);
    mBackend = nullptr;
}

// Needs no null check: OnCreate adds the hook after setting mBackend, and OnDestroy removes it
// before clearing mBackend.
void Collider2D::OnTransformChanged(GameObject&) { mBackend->ColliderMovedByCode(*this); }

void Collider2D::ShapeChanged() {
    if (mBackend) mBackend->ColliderShapeChanged(*this);
}

void Collider2D::MaterialChanged() {
    if (mBackend) mBackend->ColliderMaterialChanged(*this);
}

// For a collider without a body this can also move it between Box2D and the sensor grid, which
// rebuilds it.
void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == mIsTrigger) return;
    mIsTrigger = trigger;
    MaterialChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    mOffset = offset;
    ShapeChanged();
}

void Collider2D::SetEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    // Stored before the call, because the backend reads mEnabled and the object's active state
    // itself to work out the filter.
    mEnabled = enabled;
    if (mBackend) mBackend->ColliderFilterChanged(*this);
}

void Collider2D::SetDensity(float density) {
    mDensity = density;
    MaterialChanged();
}

void Collider2D::SetFriction(float friction) {
    mFriction = friction;
    MaterialChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    mBounciness = bounciness;
    MaterialChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (mBackend) return mBackend->AttachedBody(*this);
    return Object().GetComponentInParent<Rigidbody2D>();
}

}  // namespace Brackenholt
