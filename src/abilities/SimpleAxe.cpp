/*
 * Gathers frame time and, at each full interval, copies the axe template, throws the copy with a
 * random velocity and subscribes a static hit handler to its trigger. The handler captures nothing
 * and the subscription is bound to the axe, so an axe in flight does not use this component again.
 * Snapshots carry the elapsed time alone.
 */
#include "abilities/SimpleAxe.h"

#include <cstddef>

#include "abilities/FarFromHero.h"
#include "arena/Enemy.h"
#include "arena/HitHurtBox.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SimpleAxe);

void SimpleAxe::WriteState(SnapshotWriter& out) const { out.F64(mCurrentSeconds.Seconds()); }

void SimpleAxe::ReadState(SnapshotReader& in) { mCurrentSeconds.Set(in.F64()); }

namespace {

template <std::size_t N>
float OneOf(Random& random, const float (&values)[N]) {
    // Relies on the integer Range leaving out its upper end: six values give indexes 0 to 5.
    return values[static_cast<std::size_t>(random.Range(0, static_cast<int>(N)))];
}

}  // namespace

void SimpleAxe::DeclareFields(FieldList<SimpleAxe>& f) { f.Add("Axe", &SimpleAxe::Axe); }

void SimpleAxe::Update() {
    mCurrentSeconds.Add(GetEngine().GetTime().DeltaTime());
    if (!mCurrentSeconds.Reached(IntervalSeconds)) return;
    Toss();
    mCurrentSeconds.Reset();
}

void SimpleAxe::Toss() {
    BoxCollider2D* axeTemplate = Axe.Get();
    if (!axeTemplate) return;
    GameObject* axe = GetWorld().Instantiate(axeTemplate->Object());
    axe->SetActive(true);
    axe->SetPosition(Object().Position());
    Random& random = GetEngine().Rng();
    float vx = OneOf(random, HorizontalSpeeds);
    float vy = OneOf(random, VerticalSpeeds);
    if (auto* body = axe->GetComponent<Rigidbody2D>()) body->SetVelocity({vx, vy});
    if (auto* collider = axe->GetComponent<BoxCollider2D>())
        collider->OnTriggerBegin.Subscribe([](Collider2D& other) { OnAxeHit(other); }).BindTo(*axe);
    // Height alone counts: with the hero at y = 4 an axe goes once it is below -11, however far
    // sideways it has flown.
    DespawnFarFromHero(*axe, [](Vec3 self, Vec3 hero) { return hero.y - self.y > RemoveDepth; });
}

void SimpleAxe::OnAxeHit(Collider2D& other) {
    GameObject* owner = HitHurtBox::EnemyOwnerOf(other);
    if (!owner) return;
    if (auto* enemy = owner->GetComponent<Enemy>()) enemy->Hurt(Damage, false, false);
}

}  // namespace Brackenholt
