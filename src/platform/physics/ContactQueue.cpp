/*
 * Records contact begins while Box2D is stepping, so that handlers can be told once the world is
 * unlocked. A begin is queued once per pair of colliders, not per pair of fixtures: where a
 * collider has several, mPairTouches counts the touching fixtures, up in BeginContact and down in
 * EndContact.
 */
#include "platform/physics/ContactQueue.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace Brackenholt {

namespace {

ColliderRecord* RecordOf(b2Fixture* f) { return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer); }

// Measuring a contact costs as much as finding it, and in a crowd nearly no side listens.
bool HearsCollisions(const Collider2D& c) {
    if (c.OnCollisionBegin.SubscriberCount() != 0) return true;
    for (const auto& component : c.Object().Components())
        if (component->HearsCollisions()) return true;
    return false;
}

}  // namespace

void ContactQueue::BeginContact(b2Contact* contact) {
    ColliderRecord* a = RecordOf(contact->GetFixtureA());
    ColliderRecord* b = RecordOf(contact->GetFixtureB());
    // A ball touching two segments of one polyline counts 1, then 2, and only the first can be
    // queued. The count comes before the listener check, so that EndContact stays balanced.
    if ((a->Multi || b->Multi) && ++mPairTouches[Key(a, b)] > 1) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (!trigger && !HearsCollisions(*a->Collider) && !HearsCollisions(*b->Collider)) return;
    QueuedContact q{a->Collider, b->Collider, trigger, {}, {}, {}, {}};
    if (!q.Trigger) Measure(*contact, q);
    Queue.push_back(q);
}

void ContactQueue::EndContact(b2Contact* contact) {
    ColliderRecord* a = RecordOf(contact->GetFixtureA());
    ColliderRecord* b = RecordOf(contact->GetFixtureB());
    if (!a->Multi && !b->Multi) return;
    auto it = mPairTouches.find(Key(a, b));
    // At 0 the pair is dropped, so the next touch is a new begin.
    if (it != mPairTouches.end() && --it->second <= 0) mPairTouches.erase(it);
}

void ContactQueue::Forget(const ColliderRecord* r) {
    for (auto it = mPairTouches.begin(); it != mPairTouches.end();) {
        if (it->first.first == r || it->first.second == r) it = mPairTouches.erase(it);
        else ++it;
    }
}

void ContactQueue::Measure(b2Contact& contact, QueuedContact& q) {
    b2WorldManifold m;
    contact.GetWorldManifold(&m);
    q.Normal = FromB2(m.normal);
    q.Point = FromB2(m.points[0]);
    // Read now, since the solver may change the velocities later in the step.
    q.VelocityA = FromB2(contact.GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]));
    q.VelocityB = FromB2(contact.GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]));
}

}  // namespace Brackenholt
