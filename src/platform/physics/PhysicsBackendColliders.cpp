// PhysicsBackend's colliders: fixtures on their body (or a static body of their own), their
// shape in the body's frame, kept in place when it changes, and their layer filter.
#include "platform/physics/PhysicsBackendImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/LayerTable.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

namespace {

// Keeps a box flattened by a zero size or scale from losing all its area.
constexpr float kMinHalfSize = 0.001f;
// Content keeps each size and scale in range, but nested scales multiply: past this a body's
// mass and inertia leave the float range and Box2D asserts.
constexpr float kMaxExtent = 1e5f;

// The upper limit is applied last, so it wins: 3e6 becomes 1e5, and a value under least becomes
// least.
float Extent(float value, float least) { return std::min(kMaxExtent, std::max(least, value)); }
constexpr std::uint16_t kMaskOn = 0xFFFF;

// A circle cannot stretch, so it takes the larger axis and ignores mirroring: a scale of (-3, 2)
// gives 3.
float MaxAbsScale(Vec3 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }

}  // namespace

// Takes the collider out of the simulation at once and leaves the rebuild for later. Until
// BuildCollider runs it has neither fixtures nor a grid entry; queueing it twice adds one entry.
void PhysicsBackend::Impl::Queue(ColliderRecord& r) {
    Detach(r);
    if (r.Pending) return;
    r.Pending = true;
    PendingColliders.push_back(&r);
}

// Undoes whichever form BuildCollider gave the record: a grid sensor, fixtures on a static body of
// its own, or fixtures on a shared body. Pairs and queue entries go too, as they refer to the
// record by raw pointer or grid id. On a record already detached it finds nothing to undo.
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
        // The remaining fixtures now decide the mass, or how the inertia is spread if a mass is
        // set.
        MarkMass(*r.Body);
    }
    r.Fixtures.clear();
    r.Body = nullptr;
}

void PhysicsBackend::Impl::BuildCollider(ColliderRecord& r) {
    r.Pending = false;
    Collider2D& c = *r.Collider;
    GameObject& o = c.Object();
    // Parent and layer are copied into the record; ApplyFilter later reads this layer, not the
    // object's.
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
    // r.Body must be set by now, because ComputeShape takes its frame from it and CreateFixtures
    // builds on it.
    r.Body->Colliders.push_back(&r);
    ComputeShape(r, r.Shape);
    CreateFixtures(r);
    // A collider's own body is static, so it has no mass to work out.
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
    // The layer value goes in as it is, not as a bit: layer 5 is stored as 5, not 32. Box2D's
    // default mask test would misread it, which is why the world has its own contact filter. The
    // mask serves as an on/off switch.
    def.filter.categoryBits = static_cast<std::uint16_t>(r.Layer);
    def.filter.maskBits = FixturesOn(r) ? kMaskOn : 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&r);
    return def;
}

void PhysicsBackend::Impl::CreateFixtures(ColliderRecord& r) {
    // Box2D clones the shape, and a body's mass is reset once after all its fixtures.
    b2FixtureDef def = FixtureDef(r);
    float density = def.density;
    // With a density above zero, CreateFixture would recompute the body's mass for each fixture.
    // SetDensity below stores the real value without doing so; the mass follows through MarkMass.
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
            // Each neighbouring pair of points makes one fixture: four points give three, and
            // fewer than two give none.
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
    // Several fixtures of one collider can overlap the same sensor, so the grid search must then
    // remove duplicates.
    r.Multi = r.Fixtures.size() > 1;
    if (!r.Fixtures.empty()) NewContacts = true;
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
        // The body already carries this object's position and rotation, so only scale is left:
        // offset (1, 2) at scale (2, 3) becomes (2, 6).
        if (sameObject) return Vec2{local.x * scale.x, local.y * scale.y};
        // World position relative to the body, turned back by its rotation: with the body at (10,
        // 0) turned 90 degrees, world point (10, 2) becomes (2, 0).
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
            // Mirrored scales count by size: width 4 at scale -0.5 gives a half width of 1.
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
    // The shape is in the body's frame, so a collider that moved along with its body stops here.
    // So does a grid sensor that moved without changing scale.
    if (shape == r.Shape) return;
    if (r.InGrid) {
        UpdateSensor(r);
        return;
    }
    // Circles and boxes have no points, so their counts match and they are edited in place.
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
        // Editing a shape leaves Box2D's stored bounds stale until the pose is set again. A shared
        // body waits in Resync instead, so several changed colliders cost one pass.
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
            // Segment i joins points i and i + 1, as in CreateFixtures. ApplyShape comes here only
            // with an unchanged point count, which keeps the last index in range.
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
        // Compared before the stored values are overwritten, so only a real change makes the
        // sensor's new pairs wait.
        if (r.Layer != r.GridLayer || on != r.GridOn) MarkRefiltered(r);
        r.GridLayer = r.Layer;
        r.GridOn = on;
        Grid.SetLayer(r.GridId, r.Layer);
        Grid.SetOn(r.GridId, on);
        return;
    }
    for (b2Fixture* f : r.Fixtures) {
        const b2Filter& old = f->GetFilterData();
        // Setting an equal filter would still make Box2D recheck the fixture's contacts, and would
        // delay new grid pairs for nothing.
        if (old.categoryBits != filter.categoryBits || old.maskBits != filter.maskBits) {
            f->SetFilterData(filter);
            MarkRefiltered(r);
        }
    }
}

}  // namespace Brackenholt
