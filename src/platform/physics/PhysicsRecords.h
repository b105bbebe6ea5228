#pragma once
// Private to the engine layer: the physics backend's bookkeeping.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/physics/PhysicsRecords.h is private to the engine layer (src/platform)"
#endif
// What the physics backend keeps per body and collider, shared by its parts; nothing outside
// src/platform/physics includes it.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/SensorGrid.h"

namespace Brackenholt {

class Collider2D;
class GameObject;
class Rigidbody2D;
struct ColliderRecord;

/// One Box2D body: a Rigidbody2D's, or the own static body of a collider without one.
struct BodyRecord {
    b2Body* Body = nullptr;
    Rigidbody2D* Rigidbody = nullptr;  // null for a static collider's own body
    GameObject* Object = nullptr;
    std::vector<ColliderRecord*> Colliders;
    std::size_t Slot = 0;                // place among the owned records
    std::size_t MovingIndex = SIZE_MAX;  // place in the write-back list, if it moves
    bool Pending = false;                // waits to be built
    bool Dead = false;                   // removed while pending; freed by the next sync
    bool NeedsResync = false;            // a fixture's shape was edited in place
    bool NeedsMass = false;              // fixtures changed: mass to reset (and override)
};

/// The shape of one collider in its body's frame, as last given to Box2D.
struct BodyShape {
    Vec2 Center;
    float Radius = 0;
    Vec2 HalfSize;
    float Angle = 0;
    std::vector<Vec2> Points;
    bool operator==(const BodyShape&) const = default;
};

struct ColliderRecord {
    Collider2D* Collider = nullptr;
    BodyRecord* Body = nullptr;           // the body its fixtures are on
    std::unique_ptr<BodyRecord> OwnBody;  // set for a static collider
    std::vector<b2Fixture*> Fixtures;     // one, or one per edge segment
    BodyShape Shape;
    GameObject* Parent = nullptr;  // to notice re-parenting
    int Layer = 0;
    std::size_t Slot = 0;
    bool Pending = false;
    bool Dead = false;
    bool Multi = false;  // several fixtures: begins are counted per collider pair
    std::uint64_t Seq = 0;  // creation order, which orders the grid's contacts
    bool InGrid = false;    // a static trigger kept in the sensor grid instead of Box2D
    SensorGrid::Id GridId = 0;
    bool GridActive = false;  // a grid sensor's object is active (its stand-in body enabled)
    bool GridOn = false;      // a grid sensor's filter, as last applied
    int GridLayer = 0;
    bool Refiltered = false;  // filter changed since the last step: new grid pairs may wait
    std::vector<SensorGrid::Id> GridTouching;   // as a mover: the grid sensors it overlaps, by id
    std::vector<ColliderRecord*> GridTouchers;  // as a grid sensor: the movers overlapping it
};

struct QueuedContact {
    Collider2D* A;
    Collider2D* B;
    bool Trigger;
    Vec2 Normal;  // from A toward B
    Vec2 Point;
    Vec2 VelocityA, VelocityB;
};

/// A grid contact waiting for its place in the step's order.
struct GridBegin {
    std::uint64_t MoverSeq, SensorSeq;
    QueuedContact Contact;
};

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace Brackenholt
