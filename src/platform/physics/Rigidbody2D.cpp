/*
 * Holds a body's settings and velocities as plain fields and forwards changes to the physics
 * backend, if there is one. Creation looks the backend up once; without an engine or a physics
 * world the pointer stays null and the component is only data. Setters store the value first, then
 * notify the backend. The interpolation methods blend the two poses that the physics step's
 * write-back leaves in the component.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsWorld.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Rigidbody2D);

void Rigidbody2D::DeclareFields(FieldList<Rigidbody2D>& f) {
    f.AddEnum("BodyType", &Rigidbody2D::mBodyType, {"Dynamic", "Kinematic", "Static"})
        .Add("Velocity", &Rigidbody2D::mVelocity).Within(-1e4, 1e4)
        .Add("AngularVelocity", &Rigidbody2D::mAngularVelocity).Within(-1e5, 1e5)
        .Add("GravityScale", &Rigidbody2D::mGravityScale).Within(-1000, 1000)
        .Add("FixedRotation", &Rigidbody2D::mFixedRotation)
        .Add("LinearDrag", &Rigidbody2D::mLinearDrag).Within(0, 1e4)
        .Add("AngularDrag", &Rigidbody2D::mAngularDrag).Within(0, 1e4)
        .Add("Mass", &Rigidbody2D::mMass).Within(0, 1e6)
        .Add("SleepingAllowed", &Rigidbody2D::mSleepingAllowed);
}

void Rigidbody2D::OnCreate() {
    if (!GetWorld().HasEngine()) return;
    PhysicsWorld* physics = PhysicsWorld::Find(GetEngine());
    if (!physics) return;
    mBackend = &physics->Backend();
    // The backend pointer is set before the hook is added, because OnTransformChanged uses it
    // without a null check.
    Object().AddTransformHook(this);
    mBackend->AddBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (mBackend) mBackend->BodyActivationChanged(*this);
}

void Rigidbody2D::OnDisable() {
    if (mBackend) mBackend->BodyActivationChanged(*this);
}

void Rigidbody2D::OnDestroy() {
    if (!mBackend) return;
    // The hook goes first: once mBackend is null, a transform change arriving here would
    // dereference it.
    Object().RemoveTransformHook(this);
    mBackend->RemoveBody(*this);
    mBackend = nullptr;
}

void Rigidbody2D::OnTransformChanged(GameObject&) { mBackend->BodyMovedByCode(*this); }

void Rigidbody2D::SettingsChanged() {
    if (mBackend) mBackend->BodySettingsChanged(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType type) {
    mBodyType = type;
    if (type == RigidbodyType::Static) {
        // Cleared directly, since SetVelocity and SetAngularVelocity return early once the type is
        // Static.
        mVelocity = {};
        mAngularVelocity = 0;
    }
    SettingsChanged();
}

// Three floats in a fixed order, x, y, then angular; ReadState has to take them in the same order.
void Rigidbody2D::WriteState(SnapshotWriter& out) const {
    out.F32(mVelocity.x);
    out.F32(mVelocity.y);
    out.F32(mAngularVelocity);
}

void Rigidbody2D::ReadState(SnapshotReader& in) {
    Vec2 velocity;
    velocity.x = in.F32();
    velocity.y = in.F32();
    float angular = in.F32();
    // Nothing is applied until all three reads have succeeded, so a failed read leaves both
    // velocities as they were.
    if (!in.Ok()) return;
    // The setters pass the values on to the backend as well, and drop them for a static body.
    SetVelocity(velocity);
    SetAngularVelocity(angular);
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (mBodyType == RigidbodyType::Static) return;
    mVelocity = velocity;
    if (mBackend) mBackend->SetBodyVelocity(*this, velocity);
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (mBodyType == RigidbodyType::Static) return;
    mAngularVelocity = degreesPerSecond;
    if (mBackend) mBackend->SetBodyAngularVelocity(*this, degreesPerSecond);
}

void Rigidbody2D::SetGravityScale(float scale) {
    mGravityScale = scale;
    SettingsChanged();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    mFixedRotation = fixed;
    SettingsChanged();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    mLinearDrag = drag;
    SettingsChanged();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    mAngularDrag = drag;
    SettingsChanged();
}

float Rigidbody2D::Mass() const { return mBackend ? mBackend->BodyMass(*this) : mMass; }

void Rigidbody2D::SetMass(float mass) {
    // A negative mass becomes 0, which means the colliders' densities decide.
    mMass = mass < 0 ? 0 : mass;
    SettingsChanged();
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
    mSleepingAllowed = allowed;
    SettingsChanged();
}

Vec2 Rigidbody2D::InterpolatedPosition(float alpha) const {
    if (!mHasPoses || mBodyType == RigidbodyType::Static) return Object().Position().XY();
    // From x = 2 to x = 4, an alpha of 0.25 gives 2.5. Alpha is not clamped, so values above 1
    // extrapolate.
    return mPreviousPosition + (mCurrentPosition - mPreviousPosition) * alpha;
}

float Rigidbody2D::InterpolatedRotation(float alpha) const {
    if (!mHasPoses || mBodyType == RigidbodyType::Static) return Object().Rotation();
    // A plain blend in degrees with no wrapping: 350 to 370 at 0.5 gives 360.
    return mPreviousRotation + (mCurrentRotation - mPreviousRotation) * alpha;
}

}  // namespace Brackenholt
