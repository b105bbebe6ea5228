#pragma once
#include "platform/core/Fields.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class PhysicsBackend;
struct BodyRecord;

/// How a rigid body moves: by forces and contacts, by its velocity only, or not at all.
enum class RigidbodyType { Dynamic, Kinematic, Static };

/// A rigid body for the colliders on its object and below it. Its pose is the object's
/// world pose: moving the object by code teleports the body, and after each physics step
/// the body's pose is written back. Dynamic bodies never sleep unless SleepingAllowed.
class Rigidbody2D : public Component, public ISnapshotState, private TransformHook {
public:
    static void DeclareFields(FieldList<Rigidbody2D>& f);

    RigidbodyType BodyType() const { return mBodyType; }
    void SetBodyType(RigidbodyType type);
    /// Units per second; what the last physics step left, or what was set since.
    Vec2 Velocity() const { return mVelocity; }
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const { return mAngularVelocity; }
    void SetAngularVelocity(float degreesPerSecond);
    float GravityScale() const { return mGravityScale; }
    void SetGravityScale(float scale);
    bool FixedRotation() const { return mFixedRotation; }
    void SetFixedRotation(bool fixed);
    /// Linear damping per second; 0 is none.
    float LinearDrag() const { return mLinearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    /// The body's mass: the set mass, or (when 0 is set) the one its solid colliders' densities give.
    float Mass() const;
    void SetMass(float mass);
    bool SleepingAllowed() const { return mSleepingAllowed; }
    void SetSleepingAllowed(bool allowed);

    /// World position and rotation (degrees) for drawing, `alpha` of the way from the pose
    /// before the last physics step to the one after it (Time::PhysicsInterpolation()).
    Vec2 InterpolatedPosition(float alpha) const;
    float InterpolatedRotation(float alpha) const;

    /// Velocities; the pose is the object's own. A body never brings its object back alone.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    bool KeepsObject() const override { return false; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsBackend;
    void OnTransformChanged(GameObject& object) override;
    void SettingsChanged();

    RigidbodyType mBodyType = RigidbodyType::Dynamic;
    Vec2 mVelocity;
    float mAngularVelocity = 0;
    float mGravityScale = 1;
    bool mFixedRotation = false;
    float mLinearDrag = 0;
    float mAngularDrag = 0;
    float mMass = 0;
    bool mSleepingAllowed = false;

    PhysicsBackend* mBackend = nullptr;
    BodyRecord* mRecord = nullptr;
    // The poses around the last step, for drawing between steps.
    Vec2 mPreviousPosition, mCurrentPosition;
    float mPreviousRotation = 0, mCurrentRotation = 0;
    bool mHasPoses = false;
};

}  // namespace Brackenholt
