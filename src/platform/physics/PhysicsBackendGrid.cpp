// PhysicsBackend's sensor grid.
//
// Box2D never lets two static bodies touch, so a static trigger only ever meets fixtures on
// dynamic bodies: those ask the grid at the start of each step, where Box2D's own contact
// update looks too, and a begin is queued for each sensor they newly overlap.
#include "platform/physics/PhysicsBackendImpl.h"

#include <algorithm>

#include "platform/core/LayerTable.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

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

}  // namespace Brackenholt
