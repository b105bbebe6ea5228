#include "platform/physics/PhysicsBackend.h"

#include "platform/physics/PhysicsBackendImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

PhysicsBackend::Impl::~Impl() {
    // Components are torn down with the world before the services; whatever is left
    // here goes with the Box2D world, without calling back.
    World.SetContactListener(nullptr);
}

PhysicsBackend::PhysicsBackend(const LayerTable& layers) : mImpl(std::make_unique<Impl>(layers)) {}

PhysicsBackend::~PhysicsBackend() = default;

Vec2 PhysicsBackend::Gravity() const { return FromB2(mImpl->World.GetGravity()); }

void PhysicsBackend::SetGravity(Vec2 gravity) { mImpl->World.SetGravity(ToB2(gravity)); }

std::size_t PhysicsBackend::BodyCount() const {
    // A grid sensor stands for the static body it would otherwise be.
    return static_cast<std::size_t>(mImpl->World.GetBodyCount()) - 1 + mImpl->Grid.Count();  // less the anchor
}

void PhysicsBackend::Step(float dt) {
    // Contact handlers run inside the step: stepping again there would deliver over the list
    // being delivered.
    BH_ASSERT(!mImpl->Stepping, "physics was stepped from inside its own step");
    mImpl->Stepping = true;
    mImpl->Sync();
    mImpl->FindGridContacts();  // before the step moves anything, where Box2D looks too
    mImpl->World.Step(dt, 8, 3);
    mImpl->EndGridStep();
    mImpl->WriteBack();
    for (GridBegin& g : mImpl->GridBegins) mImpl->Contacts.Queue.push_back(g.Contact);
    mImpl->GridBegins.clear();
    mImpl->Deliver();
    mImpl->Stepping = false;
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
