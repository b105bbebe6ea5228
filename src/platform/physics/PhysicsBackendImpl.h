#pragma once
// Private to the engine layer: the inside of the physics backend.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/physics/PhysicsBackendImpl.h is private to the engine layer (src/platform)"
#endif
// The inside of PhysicsBackend, shared by the files it is written in: PhysicsBackend.cpp (the
// interface), PhysicsBackendBodies.cpp, PhysicsBackendColliders.cpp, PhysicsBackendGrid.cpp
// (the sensor grid's contacts) and PhysicsBackendStep.cpp (sync, write-back, delivery).
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactQueue.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/SensorGrid.h"

namespace Brackenholt {

struct PhysicsBackend::Impl {
    explicit Impl(const LayerTable& layers) : Layers(layers), Filter(layers), World(b2Vec2(0, 0)) {
        World.SetContactFilter(&Filter);
        World.SetContactListener(&Contacts);
        b2BodyDef anchor;
        Anchor = World.CreateBody(&anchor);
    }
    ~Impl();

    const LayerTable& Layers;
    LayerFilter Filter;
    ContactQueue Contacts;
    SensorGrid Grid;
    bool GridOn = true;
    bool Stepping = false;  // from Sync to the last contact delivered
    // Box2D looks for new contacts at the start of a step only after a fixture was made or a
    // body moved or enabled by code; a filter change alone waits for the end of the step.
    // The grid keeps to that timing, and pokes Box2D (through a body of no shape) where a
    // sensor of its own would have been made, moved or enabled, so that Box2D's own pairs
    // keep their timing too.
    b2Body* Anchor = nullptr;
    bool NewContacts = false;      // Box2D will look for new contacts at the next step's start
    bool GridNewContacts = false;  // the grid did what would have made it look
    std::vector<ColliderRecord*> RefilterWaiting;
    std::uint64_t NextSeq = 0;
    std::vector<GridBegin> GridBegins;
    std::vector<SensorGrid::Id> Overlaps, Touching;
    b2World World;  // after the callbacks it points at
    std::vector<std::unique_ptr<BodyRecord>> Bodies;
    std::vector<std::unique_ptr<ColliderRecord>> Colliders;
    std::vector<BodyRecord*> PendingBodies;
    std::vector<ColliderRecord*> PendingColliders;
    std::vector<BodyRecord*> Resync;
    std::vector<BodyRecord*> MassQueue;
    std::vector<BodyRecord*> Moving;  // dynamic and kinematic bodies, for the write-back
    std::vector<QueuedContact> Delivering;

    // Bodies.
    void BuildBody(BodyRecord& r);
    b2Body* CreateB2Body(BodyRecord& r, b2BodyType type);
    void DestroyB2Body(BodyRecord& r);
    void UpdateMoving(BodyRecord& r);
    void ApplySettings(BodyRecord& r);
    void ApplyMass(BodyRecord& r);
    void AdoptCollidersBelow(BodyRecord& r);
    void MarkResync(BodyRecord& r);
    void ResyncBody(BodyRecord& r);
    void MarkMass(BodyRecord& r);
    void RemoveFromMoving(BodyRecord& r);

    // Colliders.
    void BuildCollider(ColliderRecord& r);
    void CreateFixtures(ColliderRecord& r);
    b2FixtureDef FixtureDef(const ColliderRecord& r) const;
    void Detach(ColliderRecord& r);
    void Queue(ColliderRecord& r);
    void ComputeShape(const ColliderRecord& r, BodyShape& out) const;
    void ApplyShape(ColliderRecord& r);
    void EditFixtures(ColliderRecord& r);
    void ApplyFilter(ColliderRecord& r);

    bool FixturesOn(const ColliderRecord& r) const {
        const Collider2D& c = *r.Collider;
        const GameObject& o = c.Object();
        return c.mEnabled && o.ActiveInHierarchy() && !o.IsDestroyed();
    }

    // Sensor grid.
    bool WantsGrid(const ColliderRecord& r, const Rigidbody2D* body) const;
    void BuildSensor(ColliderRecord& r);
    void UpdateSensor(ColliderRecord& r);
    void DropSensorPairs(ColliderRecord& sensor);
    void DropMoverPairs(ColliderRecord& mover);
    void FindGridContacts();
    void FindGridContacts(ColliderRecord& mover, const b2Body& body, std::uint32_t mask);
    void MarkRefiltered(ColliderRecord& r);
    void EndGridStep();
    void MoveB2Body(b2Body& b, Vec2 p, float degrees);
    void EnableB2Body(b2Body& b, bool on);

    // Steps.
    void Sync();
    void WriteBack();
    void Deliver();
    void DeliverSide(const QueuedContact& q, bool toA);

    template <class R>
    static R* Own(std::vector<std::unique_ptr<R>>& owner, std::unique_ptr<R> r) {
        r->Slot = owner.size();
        owner.push_back(std::move(r));
        return owner.back().get();
    }
    template <class R>
    static void Free(std::vector<std::unique_ptr<R>>& owner, R* r) {
        BH_ASSERT(r->Slot < owner.size() && owner[r->Slot].get() == r, "physics record freed twice");
        std::size_t slot = r->Slot;
        std::swap(owner[slot], owner.back());
        owner[slot]->Slot = slot;
        owner.pop_back();
    }
};

}  // namespace Brackenholt
