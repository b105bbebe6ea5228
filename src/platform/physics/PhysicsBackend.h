#pragma once
// Private to the engine layer: game code reaches physics through PhysicsWorld, bodies and colliders.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/physics/PhysicsBackend.h is private to the engine layer (src/platform)"
#endif
#include <cstddef>
#include <memory>

#include "platform/core/Math.h"

namespace Brackenholt {

class Collider2D;
class LayerTable;
class Rigidbody2D;

/// The simulation behind PhysicsWorld and the physics components; game code never calls
/// it. Bodies and fixtures are built lazily before the next step, so components may be
/// added in any order; everything else is applied at once (never during a step).
class PhysicsBackend {
public:
    explicit PhysicsBackend(const LayerTable& layers);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    /// Builds what is pending, steps, writes poses back and delivers the step's contacts.
    void Step(float dt);
    std::size_t BodyCount() const;
    /// Static triggers (circles and boxes without a rigid body) live in a grid of our own
    /// rather than in Box2D; switched off, they are Box2D bodies again from the next step.
    bool SensorGridEnabled() const;
    void SetSensorGridEnabled(bool on);
    std::size_t SensorGridCount() const;

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void BodyActivationChanged(Rigidbody2D& body);
    void BodyMovedByCode(Rigidbody2D& body);
    void BodySettingsChanged(Rigidbody2D& body);
    void SetBodyVelocity(Rigidbody2D& body, Vec2 velocity);
    void SetBodyAngularVelocity(Rigidbody2D& body, float degreesPerSecond);
    float BodyMass(const Rigidbody2D& body) const;

    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    /// Enabled flag, activation or layer changed.
    void ColliderFilterChanged(Collider2D& collider);
    void ColliderShapeChanged(Collider2D& collider);
    void ColliderMaterialChanged(Collider2D& collider);
    void ColliderMovedByCode(Collider2D& collider);
    Rigidbody2D* AttachedBody(const Collider2D& collider) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace Brackenholt
