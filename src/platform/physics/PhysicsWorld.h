#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class Engine;
class PhysicsBackend;

/// The engine's 2D physics: steps the simulation of every Rigidbody2D and collider with
/// 8 velocity and 3 position iterations, writes the moved poses back to their objects,
/// then delivers the contacts that began during the step. Top-down: no gravity by default.
class PhysicsWorld final : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Physics;
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a physics world to the engine; components made afterwards take part in it.
    static PhysicsWorld& Install(Engine& engine);
    /// The engine's physics world, or null when it runs without physics.
    static PhysicsWorld* Find(Engine& engine);

    void PhysicsStep(Engine& engine, float dt) override;
    /// One step of `dt` seconds with its contacts delivered (what PhysicsStep does).
    void Step(float dt);

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    /// Simulated bodies, static colliders' own bodies included.
    std::size_t BodyCount() const;
    /// Static triggers (circles and boxes without a rigid body, such as lying pickups) are
    /// kept in a grid of our own, so that those lying still cost nothing per step. Off, they
    /// are Box2D bodies like the rest; either way the same contacts begin.
    bool SensorGridEnabled() const;
    void SetSensorGridEnabled(bool on);
    /// Static triggers in the grid now (counted in BodyCount too).
    std::size_t SensorGridCount() const;

    /// For the physics components only.
    PhysicsBackend& Backend() { return *mBackend; }

private:
    std::unique_ptr<PhysicsBackend> mBackend;
};

}  // namespace Brackenholt
