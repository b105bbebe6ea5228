// PhysicsBackend's step: what was queued is built before it, poses are written back after it,
// then the contacts it queued are delivered.
#include "platform/physics/PhysicsBackendImpl.h"

#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

namespace {

bool Live(const Collider2D& c) {
    const GameObject& o = c.Object();
    return !o.IsDestroyed() && o.ActiveInHierarchy() && c.IsEnabled();
}

}  // namespace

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

}  // namespace Brackenholt
