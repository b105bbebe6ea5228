/*
 * Forwards simulation calls to one PhysicsBackend that the world creates for itself, while the
 * engine holds the world as a service.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsBackend.h"

namespace Brackenholt {

PhysicsWorld::PhysicsWorld(Engine& engine) : mBackend(std::make_unique<PhysicsBackend>(engine.Layers())) {}

// Defaulted here, where PhysicsBackend is a complete type, because destroying mBackend has to be
// able to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Hands the new world to the engine; the returned reference is to the engine's instance.
PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    return *engine.AddService(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld* PhysicsWorld::Find(Engine& engine) { return engine.Service<PhysicsWorld>(); }

// Advances the same simulation as Step, so calling both with 0.02 simulates 0.04 in total.
void PhysicsWorld::PhysicsStep(Engine&, float dt) { mBackend->Step(dt); }

void PhysicsWorld::Step(float dt) { mBackend->Step(dt); }

Vec2 PhysicsWorld::Gravity() const { return mBackend->Gravity(); }

void PhysicsWorld::SetGravity(Vec2 gravity) { mBackend->SetGravity(gravity); }

std::size_t PhysicsWorld::BodyCount() const { return mBackend->BodyCount(); }

bool PhysicsWorld::SensorGridEnabled() const { return mBackend->SensorGridEnabled(); }

void PhysicsWorld::SetSensorGridEnabled(bool on) { mBackend->SetSensorGridEnabled(on); }

std::size_t PhysicsWorld::SensorGridCount() const { return mBackend->SensorGridCount(); }

}  // namespace Brackenholt
