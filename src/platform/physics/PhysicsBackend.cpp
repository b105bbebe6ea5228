#include "platform/physics/PhysicsBackend.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerTable.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SensorGrid.h"

namespace Brackenholt {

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

namespace {

constexpr float kMinHalfSize = 0.001f;
// Content keeps each size and scale in range, but nested scales multiply: past this a body's
// mass and inertia leave the float range and Box2D asserts.
constexpr float kMaxExtent = 1e5f;

float Extent(float value, float least) { return std::min(kMaxExtent, std::max(least, value)); }
constexpr std::uint16_t kMaskOn = 0xFFFF;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

ColliderRecord* RecordOf(b2Fixture* f) { return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer); }

b2BodyType ToB2(RigidbodyType t) {
    switch (t) {
        case RigidbodyType::Dynamic: return b2_dynamicBody;
        case RigidbodyType::Kinematic: return b2_kinematicBody;
        case RigidbodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

bool Live(const Collider2D& c) {
    const GameObject& o = c.Object();
    return !o.IsDestroyed() && o.ActiveInHierarchy() && c.IsEnabled();
}

float MaxAbsScale(Vec3 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }

/// Layers decide which fixtures meet: the category holds the layer's index and a mask of 0
/// marks a switched-off collider (Box2D's filter has only 16 bits, the layer table 32).
class LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(const LayerTable& layers) : mLayers(layers) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        if (fa.maskBits == 0 || fb.maskBits == 0) return false;
        return mLayers.Meets(fa.categoryBits, fb.categoryBits);
    }

private:
    const LayerTable& mLayers;
};

struct QueuedContact {
    Collider2D* A;
    Collider2D* B;
    bool Trigger;
    Vec2 Normal;  // from A toward B
    Vec2 Point;
    Vec2 VelocityA, VelocityB;
};

/// Box2D is locked during its step: contacts are only recorded here.
class ContactQueue final : public b2ContactListener {
public:
    std::vector<QueuedContact> Queue;

    void BeginContact(b2Contact* contact) override {
        ColliderRecord* a = RecordOf(contact->GetFixtureA());
        ColliderRecord* b = RecordOf(contact->GetFixtureB());
        if ((a->Multi || b->Multi) && ++mPairTouches[Key(a, b)] > 1) return;
        bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        QueuedContact q{a->Collider, b->Collider, trigger, {}, {}, {}, {}};
        if (!q.Trigger) Measure(*contact, q);
        Queue.push_back(q);
    }

    void EndContact(b2Contact* contact) override {
        ColliderRecord* a = RecordOf(contact->GetFixtureA());
        ColliderRecord* b = RecordOf(contact->GetFixtureB());
        if (!a->Multi && !b->Multi) return;
        auto it = mPairTouches.find(Key(a, b));
        if (it != mPairTouches.end() && --it->second <= 0) mPairTouches.erase(it);
    }

    /// A record that gains or loses fixtures must not leave stale pair counts behind.
    void Forget(const ColliderRecord* r) {
        for (auto it = mPairTouches.begin(); it != mPairTouches.end();) {
            if (it->first.first == r || it->first.second == r) it = mPairTouches.erase(it);
            else ++it;
        }
    }

private:
    using PairKey = std::pair<const ColliderRecord*, const ColliderRecord*>;
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    static PairKey Key(const ColliderRecord* a, const ColliderRecord* b) {
        return a < b ? PairKey{a, b} : PairKey{b, a};
    }

    static void Measure(b2Contact& contact, QueuedContact& q) {
        b2WorldManifold m;
        contact.GetWorldManifold(&m);
        q.Normal = FromB2(m.normal);
        q.Point = FromB2(m.points[0]);
        q.VelocityA = FromB2(contact.GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]));
        q.VelocityB = FromB2(contact.GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]));
    }

    std::unordered_map<PairKey, int, PairHash> mPairTouches;
};

}  // namespace

/// A grid contact waiting for its place in the step's order.
struct GridBegin {
    std::uint64_t MoverSeq, SensorSeq;
    QueuedContact Contact;
};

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
    bool FixturesOn(const ColliderRecord& r) const;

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

PhysicsBackend::Impl::~Impl() {
    // Components are torn down with the world before the services; whatever is left
    // here goes with the Box2D world, without calling back.
    World.SetContactListener(nullptr);
}

// ---------------------------------------------------------------------------------------
// Bodies

b2Body* PhysicsBackend::Impl::CreateB2Body(BodyRecord& r, b2BodyType type) {
    const GameObject& o = *r.Object;
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(o.Position().XY());
    def.angle = o.Rotation() * kDegToRad;
    def.enabled = o.ActiveInHierarchy() && !o.IsDestroyed();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&r);
    if (const Rigidbody2D* rb = r.Rigidbody) {
        def.linearVelocity = ToB2(rb->mVelocity);
        def.angularVelocity = rb->mAngularVelocity * kDegToRad;
        def.linearDamping = rb->mLinearDrag;
        def.angularDamping = rb->mAngularDrag;
        def.allowSleep = rb->mSleepingAllowed;
        def.fixedRotation = rb->mFixedRotation;
        def.gravityScale = rb->mGravityScale;
    }
    return World.CreateBody(&def);
}

void PhysicsBackend::Impl::BuildBody(BodyRecord& r) {
    r.Pending = false;
    Rigidbody2D& rb = *r.Rigidbody;
    r.Body = CreateB2Body(r, ToB2(rb.mBodyType));
    Vec2 p = r.Object->Position().XY();
    rb.mPreviousPosition = rb.mCurrentPosition = p;
    rb.mPreviousRotation = rb.mCurrentRotation = r.Object->Rotation();
    rb.mHasPoses = true;
    UpdateMoving(r);
    AdoptCollidersBelow(r);
    if (rb.mMass > 0) MarkMass(r);
}

void PhysicsBackend::Impl::AdoptCollidersBelow(BodyRecord& r) {
    // Colliders built before this body existed sit on a static body or a body further up.
    std::vector<GameObject*> stack{r.Object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (Collider2D* c : o->GetComponents<Collider2D>()) {
            ColliderRecord* cr = c->mRecord;
            if (cr && !cr->Pending && o->GetComponentInParent<Rigidbody2D>() == r.Rigidbody) Queue(*cr);
        }
        for (GameObject* child : o->Children()) stack.push_back(child);
    }
}

void PhysicsBackend::Impl::UpdateMoving(BodyRecord& r) {
    bool moves = r.Body && r.Body->GetType() != b2_staticBody;
    bool listed = r.MovingIndex != SIZE_MAX;
    if (moves == listed) return;
    if (moves) {
        r.MovingIndex = Moving.size();
        Moving.push_back(&r);
    } else {
        RemoveFromMoving(r);
    }
}

void PhysicsBackend::Impl::RemoveFromMoving(BodyRecord& r) {
    if (r.MovingIndex == SIZE_MAX) return;
    BodyRecord* last = Moving.back();
    Moving[r.MovingIndex] = last;
    last->MovingIndex = r.MovingIndex;
    Moving.pop_back();
    r.MovingIndex = SIZE_MAX;
}

void PhysicsBackend::Impl::ApplySettings(BodyRecord& r) {
    const Rigidbody2D& rb = *r.Rigidbody;
    b2Body& b = *r.Body;
    if (b.GetType() != ToB2(rb.mBodyType)) {
        b.SetType(ToB2(rb.mBodyType));
        UpdateMoving(r);
        for (ColliderRecord* c : r.Colliders) {
            DropMoverPairs(*c);  // Box2D ends the body's contacts too, and finds new ones late
            MarkRefiltered(*c);
        }
    }
    b.SetGravityScale(rb.mGravityScale);
    b.SetLinearDamping(rb.mLinearDrag);
    b.SetAngularDamping(rb.mAngularDrag);
    b.SetFixedRotation(rb.mFixedRotation);
    b.SetSleepingAllowed(rb.mSleepingAllowed);
    ApplyMass(r);
}

void PhysicsBackend::Impl::ApplyMass(BodyRecord& r) {
    if (r.NeedsMass) {
        r.NeedsMass = false;
        std::erase(MassQueue, &r);
    }
    b2Body& b = *r.Body;
    b.ResetMassData();
    float wanted = r.Rigidbody ? r.Rigidbody->mMass : 0;
    if (b.GetType() != b2_dynamicBody || wanted <= 0) return;
    b2MassData md;
    b.GetMassData(&md);
    if (md.mass > 0) md.I *= wanted / md.mass;
    md.mass = wanted;
    b.SetMassData(&md);
}

void PhysicsBackend::Impl::MarkMass(BodyRecord& r) {
    if (r.NeedsMass) return;
    r.NeedsMass = true;
    MassQueue.push_back(&r);
}

void PhysicsBackend::Impl::MarkResync(BodyRecord& r) {
    if (r.NeedsResync) return;
    r.NeedsResync = true;
    Resync.push_back(&r);
}

void PhysicsBackend::Impl::ResyncBody(BodyRecord& r) {
    // Setting the same pose re-reads every fixture's bounds without touching its contacts.
    r.NeedsResync = false;
    b2Body& b = *r.Body;
    b.SetTransform(b.GetPosition(), b.GetAngle());
    NewContacts = true;
}

void PhysicsBackend::Impl::DestroyB2Body(BodyRecord& r) {
    if (r.NeedsResync) std::erase(Resync, &r);
    if (r.NeedsMass) std::erase(MassQueue, &r);
    r.NeedsResync = r.NeedsMass = false;
    RemoveFromMoving(r);
    World.DestroyBody(r.Body);
    r.Body = nullptr;
}

// ---------------------------------------------------------------------------------------
// Colliders

void PhysicsBackend::Impl::Queue(ColliderRecord& r) {
    Detach(r);
    if (r.Pending) return;
    r.Pending = true;
    PendingColliders.push_back(&r);
}

void PhysicsBackend::Impl::Detach(ColliderRecord& r) {
    DropMoverPairs(r);
    if (r.Refiltered) {
        std::erase(RefilterWaiting, &r);
        r.Refiltered = false;
    }
    if (r.InGrid) {
        DropSensorPairs(r);
        Grid.Remove(r.GridId);
        r.InGrid = false;
    }
    if (!r.Fixtures.empty() || r.OwnBody) Contacts.Forget(&r);
    if (r.OwnBody) {
        if (r.OwnBody->Body) World.DestroyBody(r.OwnBody->Body);  // its fixtures go with it
        r.OwnBody.reset();
    } else if (r.Body) {
        for (b2Fixture* f : r.Fixtures) r.Body->Body->DestroyFixture(f);
        std::erase(r.Body->Colliders, &r);
        MarkMass(*r.Body);
    }
    r.Fixtures.clear();
    r.Body = nullptr;
}

void PhysicsBackend::Impl::BuildCollider(ColliderRecord& r) {
    r.Pending = false;
    Collider2D& c = *r.Collider;
    GameObject& o = c.Object();
    r.Parent = o.Parent();
    r.Layer = o.Layer();
    Rigidbody2D* rb = o.GetComponentInParent<Rigidbody2D>();
    BodyRecord* body = rb ? rb->mRecord : nullptr;
    if (body) {
        if (body->Pending) BuildBody(*body);
        r.Body = body;
    } else if (WantsGrid(r, rb)) {
        BuildSensor(r);
        return;
    } else {
        r.OwnBody = std::make_unique<BodyRecord>();
        r.OwnBody->Object = &o;
        r.OwnBody->Body = CreateB2Body(*r.OwnBody, b2_staticBody);
        r.Body = r.OwnBody.get();
    }
    r.Body->Colliders.push_back(&r);
    ComputeShape(r, r.Shape);
    CreateFixtures(r);
    if (!r.OwnBody) MarkMass(*r.Body);
}

b2FixtureDef PhysicsBackend::Impl::FixtureDef(const ColliderRecord& r) const {
    const Collider2D& c = *r.Collider;
    b2FixtureDef def;
    def.isSensor = c.mIsTrigger;
    // Triggers weigh nothing: a growing collecting area must not make the hero heavy.
    def.density = c.mIsTrigger ? 0 : std::max(0.0f, c.mDensity);
    def.friction = c.mFriction;
    def.restitution = c.mBounciness;
    def.filter.categoryBits = static_cast<std::uint16_t>(r.Layer);
    def.filter.maskBits = FixturesOn(r) ? kMaskOn : 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&r);
    return def;
}

void PhysicsBackend::Impl::CreateFixtures(ColliderRecord& r) {
    // Box2D clones the shape, and a body's mass is reset once after all its fixtures.
    b2FixtureDef def = FixtureDef(r);
    float density = def.density;
    def.density = 0;
    b2Body& b = *r.Body->Body;
    const BodyShape& s = r.Shape;
    switch (r.Collider->ShapeKind()) {
        case ColliderShapeKind::Circle: {
            b2CircleShape circle;
            circle.m_p = ToB2(s.Center);
            circle.m_radius = s.Radius;
            def.shape = &circle;
            r.Fixtures.push_back(b.CreateFixture(&def));
            break;
        }
        case ColliderShapeKind::Box: {
            b2PolygonShape box;
            box.SetAsBox(s.HalfSize.x, s.HalfSize.y, ToB2(s.Center), s.Angle);
            def.shape = &box;
            r.Fixtures.push_back(b.CreateFixture(&def));
            break;
        }
        case ColliderShapeKind::Edge: {
            for (std::size_t i = 1; i < s.Points.size(); ++i) {
                b2EdgeShape edge;
                edge.SetTwoSided(ToB2(s.Points[i - 1]), ToB2(s.Points[i]));
                def.shape = &edge;
                r.Fixtures.push_back(b.CreateFixture(&def));
            }
            break;
        }
    }
    for (b2Fixture* f : r.Fixtures) f->SetDensity(density);
    r.Multi = r.Fixtures.size() > 1;
    if (!r.Fixtures.empty()) NewContacts = true;
}

bool PhysicsBackend::Impl::FixturesOn(const ColliderRecord& r) const {
    const Collider2D& c = *r.Collider;
    const GameObject& o = c.Object();
    return c.mEnabled && o.ActiveInHierarchy() && !o.IsDestroyed();
}

void PhysicsBackend::Impl::ComputeShape(const ColliderRecord& r, BodyShape& out) const {
    const Collider2D& c = *r.Collider;
    const GameObject& o = c.Object();
    const GameObject& bodyObject = r.Body ? *r.Body->Object : o;  // a grid sensor is its own frame
    Vec3 scale = o.LossyScale();
    bool sameObject = &o == &bodyObject;
    Vec2 bodyPos = bodyObject.Position().XY();
    float bodyRot = bodyObject.Rotation();
    auto toBody = [&](Vec2 local) {
        if (sameObject) return Vec2{local.x * scale.x, local.y * scale.y};
        return Rotate(o.TransformPoint(local) - bodyPos, -bodyRot);
    };
    out.Center = toBody(c.mOffset);
    out.Angle = sameObject ? 0 : (o.Rotation() - bodyRot) * kDegToRad;
    switch (c.ShapeKind()) {
        case ColliderShapeKind::Circle:
            out.Radius = Extent(std::max(0.0f, static_cast<const CircleCollider2D&>(c).Radius()) * MaxAbsScale(scale), 0);
            break;
        case ColliderShapeKind::Box: {
            Vec2 size = static_cast<const BoxCollider2D&>(c).Size();
            out.HalfSize = {Extent(std::fabs(size.x * scale.x) * 0.5f, kMinHalfSize),
                            Extent(std::fabs(size.y * scale.y) * 0.5f, kMinHalfSize)};
            break;
        }
        case ColliderShapeKind::Edge: {
            const auto& points = static_cast<const EdgeCollider2D&>(c).Points();
            out.Points.resize(points.size());
            for (std::size_t i = 0; i < points.size(); ++i) out.Points[i] = toBody(points[i] + c.mOffset);
            break;
        }
    }
}

void PhysicsBackend::Impl::ApplyShape(ColliderRecord& r) {
    BodyShape shape;
    ComputeShape(r, shape);
    if (shape == r.Shape) return;
    if (r.InGrid) {
        UpdateSensor(r);
        return;
    }
    bool sameCount = shape.Points.size() == r.Shape.Points.size();
    r.Shape = std::move(shape);
    if (!sameCount) {
        // A polyline with another number of segments needs other fixtures.
        Contacts.Forget(&r);
        for (b2Fixture* f : r.Fixtures) r.Body->Body->DestroyFixture(f);
        r.Fixtures.clear();
        CreateFixtures(r);
    } else {
        EditFixtures(r);
    }
    const Collider2D& c = *r.Collider;
    if (r.OwnBody) {
        ResyncBody(*r.OwnBody);
        return;
    }
    if (!c.mIsTrigger && c.mDensity > 0) MarkMass(*r.Body);
    MarkResync(*r.Body);
}

void PhysicsBackend::Impl::EditFixtures(ColliderRecord& r) {
    // In place: re-creating a fixture would end its contacts and report new begins.
    const BodyShape& s = r.Shape;
    switch (r.Collider->ShapeKind()) {
        case ColliderShapeKind::Circle: {
            auto* circle = static_cast<b2CircleShape*>(r.Fixtures[0]->GetShape());
            circle->m_p = ToB2(s.Center);
            circle->m_radius = s.Radius;
            break;
        }
        case ColliderShapeKind::Box:
            static_cast<b2PolygonShape*>(r.Fixtures[0]->GetShape())
                ->SetAsBox(s.HalfSize.x, s.HalfSize.y, ToB2(s.Center), s.Angle);
            break;
        case ColliderShapeKind::Edge:
            for (std::size_t i = 0; i < r.Fixtures.size(); ++i)
                static_cast<b2EdgeShape*>(r.Fixtures[i]->GetShape())
                    ->SetTwoSided(ToB2(s.Points[i]), ToB2(s.Points[i + 1]));
            break;
    }
}

void PhysicsBackend::Impl::ApplyFilter(ColliderRecord& r) {
    b2Filter filter;
    filter.categoryBits = static_cast<std::uint16_t>(r.Layer);
    filter.maskBits = FixturesOn(r) ? kMaskOn : 0;
    if (r.InGrid) {
        bool on = filter.maskBits != 0;
        if (r.Layer != r.GridLayer || on != r.GridOn) MarkRefiltered(r);
        r.GridLayer = r.Layer;
        r.GridOn = on;
        Grid.SetLayer(r.GridId, r.Layer);
        Grid.SetOn(r.GridId, on);
        return;
    }
    for (b2Fixture* f : r.Fixtures) {
        const b2Filter& old = f->GetFilterData();
        if (old.categoryBits != filter.categoryBits || old.maskBits != filter.maskBits) {
            f->SetFilterData(filter);
            MarkRefiltered(r);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Sensor grid
//
// Box2D never lets two static bodies touch, so a static trigger only ever meets fixtures on
// dynamic bodies: those ask the grid at the start of each step, where Box2D's own contact
// update looks too, and a begin is queued for each sensor they newly overlap.

namespace {

b2Transform PoseOf(const GameObject& o) {
    return b2Transform(ToB2(o.Position().XY()), b2Rot(o.Rotation() * kDegToRad));
}

/// The grid sensor's shape in its object's frame, in one of the two given shapes.
const b2Shape& SensorShape(const ColliderRecord& r, b2CircleShape& circle, b2PolygonShape& box) {
    const BodyShape& s = r.Shape;
    if (r.Collider->ShapeKind() == ColliderShapeKind::Box) {
        box.SetAsBox(s.HalfSize.x, s.HalfSize.y, ToB2(s.Center), s.Angle);
        return box;
    }
    circle.m_p = ToB2(s.Center);
    circle.m_radius = s.Radius;
    return circle;
}

/// Which collider of a new grid pair is side A (told first): Box2D puts the polygon before
/// a circle and an edge before a polygon, and otherwise mostly the fixture made first.
bool MoverIsSideA(const ColliderRecord& mover, const ColliderRecord& sensor) {
    auto rank = [](ColliderShapeKind k) {
        switch (k) {
            case ColliderShapeKind::Circle: return 0;
            case ColliderShapeKind::Box: return 1;
            case ColliderShapeKind::Edge: return 2;
        }
        return 0;
    };
    int m = rank(mover.Collider->ShapeKind()), s = rank(sensor.Collider->ShapeKind());
    if (m != s) return m > s;
    return mover.Seq < sensor.Seq;
}

}  // namespace

bool PhysicsBackend::Impl::WantsGrid(const ColliderRecord& r, const Rigidbody2D* body) const {
    const Collider2D& c = *r.Collider;
    return GridOn && !body && c.mIsTrigger && c.ShapeKind() != ColliderShapeKind::Edge;
}

void PhysicsBackend::Impl::BuildSensor(ColliderRecord& r) {
    r.Body = nullptr;
    ComputeShape(r, r.Shape);
    b2CircleShape circle;
    b2PolygonShape box;
    const GameObject& o = r.Collider->Object();
    r.GridId = Grid.Add(&r, SensorShape(r, circle, box), PoseOf(o), r.Layer);
    r.InGrid = true;
    r.Multi = false;
    r.GridOn = FixturesOn(r);
    r.GridLayer = r.Layer;
    r.GridActive = o.ActiveInHierarchy() && !o.IsDestroyed();
    Grid.SetOn(r.GridId, r.GridOn);
    GridNewContacts = true;  // Box2D would have made a fixture
}

void PhysicsBackend::Impl::UpdateSensor(ColliderRecord& r) {
    ComputeShape(r, r.Shape);
    b2CircleShape circle;
    b2PolygonShape box;
    Grid.Update(r.GridId, SensorShape(r, circle, box), PoseOf(r.Collider->Object()));
    GridNewContacts = true;  // Box2D would have moved the sensor's body
}

void PhysicsBackend::Impl::MarkRefiltered(ColliderRecord& r) {
    if (r.Refiltered) return;
    r.Refiltered = true;
    RefilterWaiting.push_back(&r);
}

void PhysicsBackend::Impl::EndGridStep() {
    // Box2D's end-of-step search has found the pairs that waited.
    for (ColliderRecord* r : RefilterWaiting) r->Refiltered = false;
    RefilterWaiting.clear();
    NewContacts = GridNewContacts = false;
}

void PhysicsBackend::Impl::MoveB2Body(b2Body& b, Vec2 p, float degrees) {
    b.SetTransform(ToB2(p), degrees * kDegToRad);
    NewContacts = true;
}

void PhysicsBackend::Impl::EnableB2Body(b2Body& b, bool on) {
    if (on && !b.IsEnabled()) NewContacts = true;
    b.SetEnabled(on);
}

void PhysicsBackend::Impl::DropSensorPairs(ColliderRecord& sensor) {
    for (ColliderRecord* m : sensor.GridTouchers) std::erase(m->GridTouching, sensor.GridId);
    sensor.GridTouchers.clear();
}

void PhysicsBackend::Impl::DropMoverPairs(ColliderRecord& mover) {
    for (SensorGrid::Id id : mover.GridTouching) std::erase(Grid.Owner(id)->GridTouchers, &mover);
    mover.GridTouching.clear();
}

void PhysicsBackend::Impl::FindGridContacts() {
    GridBegins.clear();
    if (GridNewContacts) {
        Anchor->SetTransform(b2Vec2(0, 0), 0);
        NewContacts = true;
    }
    if (NewContacts) {
        for (ColliderRecord* r : RefilterWaiting) r->Refiltered = false;
        RefilterWaiting.clear();
    }
    if (Grid.Count() == 0) return;  // and so no pairs either
    for (BodyRecord* b : Moving) {
        const b2Body& body = *b->Body;
        bool meets = body.GetType() == b2_dynamicBody && body.IsEnabled();
        // Box2D leaves a sleeping body's contacts as they were.
        if (meets && !body.IsAwake()) continue;
        for (ColliderRecord* m : b->Colliders) {
            std::uint32_t mask = meets && FixturesOn(*m) ? Layers.MaskOf(m->Layer) & Grid.Layers() : 0;
            if (mask != 0) FindGridContacts(*m, body, mask);
            else if (!m->GridTouching.empty()) DropMoverPairs(*m);
        }
    }
    // Newest sensor first, as Box2D's contact list (newest first) mostly has it; never the
    // order the bodies happen to be listed in, since replays compare runs exactly.
    std::sort(GridBegins.begin(), GridBegins.end(), [](const GridBegin& x, const GridBegin& y) {
        return x.SensorSeq != y.SensorSeq ? x.SensorSeq > y.SensorSeq : x.MoverSeq > y.MoverSeq;
    });
}

void PhysicsBackend::Impl::FindGridContacts(ColliderRecord& mover, const b2Body& body, std::uint32_t mask) {
    Overlaps.clear();
    for (b2Fixture* f : mover.Fixtures) Grid.Overlapping(*f->GetShape(), 0, body.GetTransform(), mask, Overlaps);
    std::sort(Overlaps.begin(), Overlaps.end());
    if (mover.Multi) Overlaps.erase(std::unique(Overlaps.begin(), Overlaps.end()), Overlaps.end());
    std::vector<SensorGrid::Id>& was = mover.GridTouching;
    if (Overlaps == was) return;  // the usual case: nothing began, nothing ended
    // Both lists are sorted: walk them together into the new list.
    Touching.clear();
    std::size_t i = 0, j = 0;
    while (i < Overlaps.size() || j < was.size()) {
        if (j == was.size() || (i < Overlaps.size() && Overlaps[i] < was[j])) {
            SensorGrid::Id id = Overlaps[i++];
            ColliderRecord& sensor = *Grid.Owner(id);
            if (mover.Refiltered || sensor.Refiltered) continue;  // Box2D finds this pair a step later
            Touching.push_back(id);
            sensor.GridTouchers.push_back(&mover);
            bool moverFirst = MoverIsSideA(mover, sensor);
            Collider2D* a = moverFirst ? mover.Collider : sensor.Collider;
            Collider2D* b = moverFirst ? sensor.Collider : mover.Collider;
            GridBegins.push_back({mover.Seq, sensor.Seq, QueuedContact{a, b, true, {}, {}, {}, {}}});
        } else if (i == Overlaps.size() || was[j] < Overlaps[i]) {
            std::erase(Grid.Owner(was[j++])->GridTouchers, &mover);
        } else {
            Touching.push_back(was[j]);
            ++i;
            ++j;
        }
    }
    was.swap(Touching);
}

// ---------------------------------------------------------------------------------------
// Steps

void PhysicsBackend::Impl::Sync() {
    // Index loops: building a collider may build its body, and a body may queue colliders.
    for (std::size_t i = 0; i < PendingBodies.size(); ++i) {
        BodyRecord* r = PendingBodies[i];
        if (!r->Dead && r->Pending) BuildBody(*r);
    }
    for (BodyRecord* r : PendingBodies)
        if (r->Dead) Free(Bodies, r);
    PendingBodies.clear();
    for (std::size_t i = 0; i < PendingColliders.size(); ++i) {
        ColliderRecord* r = PendingColliders[i];
        if (!r->Dead && r->Pending) BuildCollider(*r);
    }
    for (ColliderRecord* r : PendingColliders)
        if (r->Dead) Free(Colliders, r);
    PendingColliders.clear();
    for (BodyRecord* r : Resync) ResyncBody(*r);
    Resync.clear();
    std::vector<BodyRecord*> mass;
    mass.swap(MassQueue);  // ApplyMass takes a body off the queue
    for (BodyRecord* r : mass)
        if (r->NeedsMass) ApplyMass(*r);
}

void PhysicsBackend::Impl::WriteBack() {
    for (BodyRecord* r : Moving) {
        const b2Body& b = *r->Body;
        Rigidbody2D& rb = *r->Rigidbody;
        rb.mPreviousPosition = rb.mCurrentPosition;
        rb.mPreviousRotation = rb.mCurrentRotation;
        if (!b.IsAwake() || !b.IsEnabled()) continue;
        rb.mCurrentPosition = FromB2(b.GetPosition());
        rb.mCurrentRotation = b.GetAngle() * kRadToDeg;
        rb.mVelocity = FromB2(b.GetLinearVelocity());
        rb.mAngularVelocity = b.GetAngularVelocity() * kRadToDeg;
        GameObject& o = *r->Object;
        float z = o.Parent() ? o.Position().z : o.LocalPosition().z;
        o.SetWorldPoseSilently(Vec3(rb.mCurrentPosition, z), rb.mCurrentRotation);
    }
}

void PhysicsBackend::Impl::Deliver() {
    // Handlers may switch colliders, move, create and destroy objects; none of that can
    // add to this step's list, and every call checks that both sides still take part.
    Delivering.swap(Contacts.Queue);
    for (const QueuedContact& q : Delivering) {
        DeliverSide(q, true);
        DeliverSide(q, false);
    }
    Delivering.clear();
}

void PhysicsBackend::Impl::DeliverSide(const QueuedContact& q, bool toA) {
    Collider2D& self = toA ? *q.A : *q.B;
    Collider2D& other = toA ? *q.B : *q.A;
    GameObject& object = self.Object();
    auto live = [&] { return Live(self) && Live(other); };
    if (!live()) return;
    if (q.Trigger) {
        std::size_t count = object.Components().size();
        for (std::size_t i = 0; i < count && live(); ++i) object.Components()[i]->OnTriggerEnter2D(other);
        if (live()) self.OnTriggerBegin.Trigger(other);
        return;
    }
    Collision2D collision;
    collision.Collider = &other;
    collision.OwnCollider = &self;
    collision.OtherBody = other.mRecord && other.mRecord->Body ? other.mRecord->Body->Rigidbody : nullptr;
    collision.Normal = toA ? -q.Normal : q.Normal;
    collision.Point = q.Point;
    collision.RelativeVelocity = toA ? q.VelocityB - q.VelocityA : q.VelocityA - q.VelocityB;
    std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count && live(); ++i) object.Components()[i]->OnCollisionEnter2D(collision);
    if (live()) self.OnCollisionBegin.Trigger(collision);
}

// ---------------------------------------------------------------------------------------
// The interface

PhysicsBackend::PhysicsBackend(const LayerTable& layers) : mImpl(std::make_unique<Impl>(layers)) {}

PhysicsBackend::~PhysicsBackend() = default;

Vec2 PhysicsBackend::Gravity() const { return FromB2(mImpl->World.GetGravity()); }

void PhysicsBackend::SetGravity(Vec2 gravity) { mImpl->World.SetGravity(ToB2(gravity)); }

std::size_t PhysicsBackend::BodyCount() const {
    // A grid sensor stands for the static body it would otherwise be.
    return static_cast<std::size_t>(mImpl->World.GetBodyCount()) - 1 + mImpl->Grid.Count();  // less the anchor
}

void PhysicsBackend::Step(float dt) {
    mImpl->Sync();
    mImpl->FindGridContacts();  // before the step moves anything, where Box2D looks too
    mImpl->World.Step(dt, 8, 3);
    mImpl->EndGridStep();
    mImpl->WriteBack();
    for (GridBegin& g : mImpl->GridBegins) mImpl->Contacts.Queue.push_back(g.Contact);
    mImpl->GridBegins.clear();
    mImpl->Deliver();
}

bool PhysicsBackend::SensorGridEnabled() const { return mImpl->GridOn; }

std::size_t PhysicsBackend::SensorGridCount() const { return mImpl->Grid.Count(); }

void PhysicsBackend::SetSensorGridEnabled(bool on) {
    if (on == mImpl->GridOn) return;
    mImpl->GridOn = on;
    // Static triggers move over at the next build.
    for (std::size_t i = 0; i < mImpl->Colliders.size(); ++i) {
        ColliderRecord& r = *mImpl->Colliders[i];
        if (!r.Pending && (r.OwnBody || r.InGrid) && mImpl->WantsGrid(r, nullptr) != r.InGrid) mImpl->Queue(r);
    }
}

void PhysicsBackend::AddBody(Rigidbody2D& body) {
    auto record = std::make_unique<BodyRecord>();
    record->Rigidbody = &body;
    record->Object = &body.Object();
    record->Pending = true;
    body.mRecord = Impl::Own(mImpl->Bodies, std::move(record));
    mImpl->PendingBodies.push_back(body.mRecord);
}

void PhysicsBackend::RemoveBody(Rigidbody2D& body) {
    BodyRecord* r = body.mRecord;
    if (!r) return;
    body.mRecord = nullptr;
    // Its colliders lose their fixtures with it; any that live on are built again.
    for (ColliderRecord* c : r->Colliders) {
        mImpl->Contacts.Forget(c);
        c->Fixtures.clear();
        c->Body = nullptr;
        if (!c->Collider->Object().IsDestroyed()) mImpl->Queue(*c);
    }
    r->Colliders.clear();
    if (r->Pending) {
        r->Dead = true;
        return;
    }
    mImpl->DestroyB2Body(*r);
    Impl::Free(mImpl->Bodies, r);
}

void PhysicsBackend::BodyActivationChanged(Rigidbody2D& body) {
    BodyRecord* r = body.mRecord;
    if (!r || r->Pending) return;
    const GameObject& o = body.Object();
    if (o.IsDestroyed()) return;  // the body goes at the end of the frame anyway
    mImpl->EnableB2Body(*r->Body, o.ActiveInHierarchy());
    if (!o.ActiveInHierarchy())
        for (ColliderRecord* c : r->Colliders) mImpl->DropMoverPairs(*c);  // as Box2D drops its contacts
}

void PhysicsBackend::BodyMovedByCode(Rigidbody2D& body) {
    BodyRecord* r = body.mRecord;
    if (!r || r->Pending) return;
    const GameObject& o = body.Object();
    Vec2 p = o.Position().XY();
    float rot = o.Rotation();
    mImpl->MoveB2Body(*r->Body, p, rot);
    // A teleport is not drawn as a slide.
    body.mPreviousPosition = body.mCurrentPosition = p;
    body.mPreviousRotation = body.mCurrentRotation = rot;
}

void PhysicsBackend::BodySettingsChanged(Rigidbody2D& body) {
    BodyRecord* r = body.mRecord;
    if (r && !r->Pending) mImpl->ApplySettings(*r);
}

void PhysicsBackend::SetBodyVelocity(Rigidbody2D& body, Vec2 velocity) {
    BodyRecord* r = body.mRecord;
    if (r && !r->Pending) r->Body->SetLinearVelocity(ToB2(velocity));
}

void PhysicsBackend::SetBodyAngularVelocity(Rigidbody2D& body, float degreesPerSecond) {
    BodyRecord* r = body.mRecord;
    if (r && !r->Pending) r->Body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

float PhysicsBackend::BodyMass(const Rigidbody2D& body) const {
    BodyRecord* r = body.mRecord;
    if (!r || r->Pending) return body.mMass;
    if (r->NeedsMass) mImpl->ApplyMass(*r);
    return r->Body->GetMass();
}

void PhysicsBackend::AddCollider(Collider2D& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->Collider = &collider;
    record->Pending = true;
    record->Seq = mImpl->NextSeq++;
    collider.mRecord = Impl::Own(mImpl->Colliders, std::move(record));
    mImpl->PendingColliders.push_back(collider.mRecord);
}

void PhysicsBackend::RemoveCollider(Collider2D& collider) {
    ColliderRecord* r = collider.mRecord;
    if (!r) return;
    collider.mRecord = nullptr;
    mImpl->Detach(*r);
    if (r->Pending) {
        r->Dead = true;
        return;
    }
    Impl::Free(mImpl->Colliders, r);
}

void PhysicsBackend::ColliderFilterChanged(Collider2D& collider) {
    ColliderRecord* r = collider.mRecord;
    if (!r || r->Pending) return;
    const GameObject& o = collider.Object();
    if (o.IsDestroyed()) return;
    r->Layer = o.Layer();
    mImpl->ApplyFilter(*r);
    // A static collider's own body leaves the broad phase while its object is inactive,
    // and Box2D ends its contacts at once; the grid does as much for its sensors.
    bool active = o.ActiveInHierarchy();
    if (r->OwnBody) mImpl->EnableB2Body(*r->OwnBody->Body, active);
    if (r->InGrid) {
        if (active && !r->GridActive) mImpl->GridNewContacts = true;
        r->GridActive = active;
    }
    if (!active) {
        mImpl->DropMoverPairs(*r);
        if (r->InGrid) mImpl->DropSensorPairs(*r);
    }
}

void PhysicsBackend::ColliderShapeChanged(Collider2D& collider) {
    ColliderRecord* r = collider.mRecord;
    if (r && !r->Pending) mImpl->ApplyShape(*r);
}

void PhysicsBackend::ColliderMaterialChanged(Collider2D& collider) {
    ColliderRecord* r = collider.mRecord;
    if (!r || r->Pending) return;
    if ((r->OwnBody || r->InGrid) && mImpl->WantsGrid(*r, nullptr) != r->InGrid) {
        mImpl->Queue(*r);  // turned trigger or solid: it moves between Box2D and the grid
        return;
    }
    if (r->InGrid) return;  // a grid sensor has no material
    b2FixtureDef def = mImpl->FixtureDef(*r);
    for (b2Fixture* f : r->Fixtures) {
        f->SetSensor(def.isSensor);
        f->SetDensity(def.density);
        f->SetFriction(def.friction);
        f->SetRestitution(def.restitution);
    }
    if (!r->OwnBody) mImpl->MarkMass(*r->Body);
}

void PhysicsBackend::ColliderMovedByCode(Collider2D& collider) {
    ColliderRecord* r = collider.mRecord;
    if (!r || r->Pending) return;
    GameObject& o = collider.Object();
    if (o.Parent() != r->Parent) {
        r->Parent = o.Parent();
        Rigidbody2D* now = o.GetComponentInParent<Rigidbody2D>();
        if (now != (r->Body ? r->Body->Rigidbody : nullptr)) {
            mImpl->Queue(*r);
            return;
        }
    }
    if (o.Layer() != r->Layer) {
        r->Layer = o.Layer();
        mImpl->ApplyFilter(*r);
    }
    if (r->InGrid) {
        mImpl->UpdateSensor(*r);
        return;
    }
    if (r->OwnBody) {
        BodyShape shape;
        mImpl->ComputeShape(*r, shape);
        if (!(shape == r->Shape)) {
            r->Shape = std::move(shape);
            mImpl->EditFixtures(*r);
        }
        mImpl->MoveB2Body(*r->OwnBody->Body, o.Position().XY(), o.Rotation());
        return;
    }
    mImpl->ApplyShape(*r);
}

Rigidbody2D* PhysicsBackend::AttachedBody(const Collider2D& collider) const {
    const ColliderRecord* r = collider.mRecord;
    if (!r || r->Pending || !r->Body) return collider.Object().GetComponentInParent<Rigidbody2D>();
    return r->Body->Rigidbody;
}

}  // namespace Brackenholt
