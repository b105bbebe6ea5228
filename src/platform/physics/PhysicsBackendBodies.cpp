// PhysicsBackend's bodies: a Rigidbody2D's Box2D body, built before the first step after it
// was added, with its settings, mass and place in the write-back list.
#include "platform/physics/PhysicsBackendImpl.h"

#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

namespace {

b2BodyType ToB2(RigidbodyType t) {
    switch (t) {
        case RigidbodyType::Dynamic: return b2_dynamicBody;
        case RigidbodyType::Kinematic: return b2_kinematicBody;
        case RigidbodyType::Static: return b2_staticBody;
    }
    // Reached only by a value outside the three enumerators, which then counts as dynamic.
    return b2_dynamicBody;
}

}  // namespace

// Pose comes from the object, with degrees turned into Box2D's radians. A record with a null
// Rigidbody, such as a collider's own static body, keeps Box2D's default settings. The caller
// stores the result in r.Body.
b2Body* PhysicsBackend::Impl::CreateB2Body(BodyRecord& r, b2BodyType type) {
    const GameObject& o = *r.Object;
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(o.Position().XY());
    def.angle = o.Rotation() * kDegToRad;
    def.enabled = o.ActiveInHierarchy() && !o.IsDestroyed();
    // Box2D keeps this raw pointer, so the record must stay at one address while the body lives.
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
    // A wanted mass must be applied even if no collider joins the body.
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
            // A pending collider is skipped, since BuildCollider will look up its body anyway. The
            // parent test leaves alone colliders that belong to another Rigidbody2D further down.
            if (cr && !cr->Pending && o->GetComponentInParent<Rigidbody2D>() == r.Rigidbody) Queue(*cr);
        }
        for (GameObject* child : o->Children()) stack.push_back(child);
    }
}

// Keeps Moving in step with the body's type; a MovingIndex of SIZE_MAX means not listed.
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
    // The last entry fills the gap, so the order changes: removing A from A, B, C leaves C, B,
    // with C's index now 0. If r is itself last it is copied onto itself, so its index is reset
    // only after the pop.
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
    // Must come last: Box2D's SetType and SetFixedRotation recompute the mass from the fixtures
    // and would overwrite a wanted one.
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
    // Inertia scales with mass: fixtures giving mass 2 and inertia 0.5 with a wanted mass of 6 end
    // at inertia 1.5. The test avoids dividing by zero.
    if (md.mass > 0) md.I *= wanted / md.mass;
    md.mass = wanted;
    b.SetMassData(&md);
}

void PhysicsBackend::Impl::MarkMass(BodyRecord& r) {
    // The flag keeps a body in the queue once, however many of its colliders change.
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
    // Both queues hold raw record pointers, so the record has to leave them before its body is
    // gone.
    if (r.NeedsResync) std::erase(Resync, &r);
    if (r.NeedsMass) std::erase(MassQueue, &r);
    r.NeedsResync = r.NeedsMass = false;
    RemoveFromMoving(r);
    World.DestroyBody(r.Body);
    r.Body = nullptr;
}

}  // namespace Brackenholt
