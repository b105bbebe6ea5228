#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/physics/Collision2D.h"

namespace Brackenholt {

class PhysicsBackend;
class Rigidbody2D;
struct ColliderRecord;

enum class ColliderShapeKind { Circle, Box, Edge };

/// The base of the 2D colliders. A collider belongs to the nearest Rigidbody2D up the
/// hierarchy; without one it is static. Its object's layer decides what it meets. Switched
/// off (SetEnabled(false), or its object inactive) it keeps its shape but touches nothing
/// and reports nothing; switched on, it reports again what it touches anew.
class Collider2D : public Component, private TransformHook {
public:
    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("IsTrigger", &Collider2D::mIsTrigger)
            .Add("Offset", &Collider2D::mOffset).Within(-1e4, 1e4)
            .Add("Enabled", &Collider2D::mEnabled)
            .Add("Density", &Collider2D::mDensity).Within(0, 1e4)
            .Add("Friction", &Collider2D::mFriction).Within(0, 100)
            .Add("Bounciness", &Collider2D::mBounciness).Within(0, 10);
    }

    bool IsTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool trigger);
    /// The shape's centre in the object's local space (scaled with the object).
    Vec2 Offset() const { return mOffset; }
    void SetOffset(Vec2 offset);
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    /// Mass per unit area of a solid collider on a dynamic body; triggers weigh nothing.
    float Density() const { return mDensity; }
    void SetDensity(float density);
    float Friction() const { return mFriction; }
    void SetFriction(float friction);
    /// Restitution: 0 stops dead, 1 bounces back at full speed.
    float Bounciness() const { return mBounciness; }
    void SetBounciness(float bounciness);
    /// The nearest Rigidbody2D on this object or above it, or null when the collider is static.
    Rigidbody2D* AttachedRigidbody() const;

    virtual ColliderShapeKind ShapeKind() const = 0;

    /// A trigger contact began with the given other collider (after the physics step).
    Signal<Collider2D&> OnTriggerBegin;
    /// A solid contact began (after the physics step).
    Signal<const Collision2D&> OnCollisionBegin;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Subclasses call this when their shape's size or points change.
    void ShapeChanged();

private:
    friend class PhysicsBackend;
    void OnTransformChanged(GameObject& object) override;
    void MaterialChanged();

    bool mIsTrigger = false;
    Vec2 mOffset;
    bool mEnabled = true;
    float mDensity = 1;
    float mFriction = 0.4f;
    float mBounciness = 0;

    PhysicsBackend* mBackend = nullptr;
    ColliderRecord* mRecord = nullptr;
};

}  // namespace Brackenholt
