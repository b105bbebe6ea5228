/*
 * Picks the nearest enemies within reach at each interval and plays a timed swing beside each of
 * them. Update resets the stopwatch and calls Strike, which settles the damage factor and the
 * blade count once for the whole strike; SetUpBlade then gives each copy its hit handler and a
 * sequence of scheduled steps that turn, scale, arm and finally destroy it. Those steps reach the
 * blade through a handle, while the hit handler depends on this component and is bound to its
 * object.
 */
#include "abilities/SimpleSword.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "abilities/DamageSystem.h"
#include "arena/Enemy.h"
#include "arena/HitHurtBox.h"
#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SimpleSword);

void SimpleSword::WriteState(SnapshotWriter& out) const { out.F64(mCurrentSeconds.Seconds()); }

void SimpleSword::ReadState(SnapshotReader& in) { mCurrentSeconds.Set(in.F64()); }

namespace {

// The blade's collider and transform, looked up each step: the blade may be gone.
void SetBladeCollider(const ObjectHandle& blade, bool enabled) {
    if (GameObject* o = blade.Get())
        if (auto* collider = o->GetComponent<BoxCollider2D>()) collider->SetEnabled(enabled);
}

void SetBladeRotation(const ObjectHandle& blade, float degrees) {
    if (GameObject* o = blade.Get()) o->SetLocalRotation(degrees);
}

void SetBladeScale(const ObjectHandle& blade, float scale) {
    if (GameObject* o = blade.Get()) o->SetLocalScale({scale, scale, scale});
}

// Blade and flag are captured by value, as the step can run after the caller has returned.
ActionPtr SwitchCollider(const ObjectHandle& blade, bool enabled) {
    return Actions::Call([blade, enabled] { SetBladeCollider(blade, enabled); });
}

// Turns the blade from one angle to another while it swells to 1.25 and back to 1.
ActionPtr TurnAndPulse(const ObjectHandle& blade, float fromDegrees, float toDegrees, float fromScale,
                       float seconds) {
    auto rotate = [blade](float v) { SetBladeRotation(blade, v); };
    auto scale = [blade](float v) { SetBladeScale(blade, v); };
    std::vector<ActionPtr> pulse;
    // The two halves end together with the turn: for 0.2 s, the scale peaks at 0.1 s and is back
    // at 1 at 0.2 s.
    pulse.push_back(Actions::Lerp(fromScale, 1.25f, seconds / 2, scale));
    pulse.push_back(Actions::Lerp(1.25f, 1.0f, seconds / 2, scale));
    std::vector<ActionPtr> members;
    members.push_back(Actions::Lerp(fromDegrees, toDegrees, seconds, rotate));
    members.push_back(Actions::Sequence(std::move(pulse)));
    return Actions::Parallel(std::move(members));
}

}  // namespace

void SimpleSword::DeclareFields(FieldList<SimpleSword>& f) {
    f.Add("Sword", &SimpleSword::Sword).Add("PairedSprite", &SimpleSword::PairedSprite);
}

std::vector<Enemy*> SimpleSword::Targets(float reach, int count) {
    std::vector<Enemy*> targets;
    // A negative count must stop here, since the cast to size_t below would turn it into a huge
    // limit.
    if (!Player::Default || count <= 0) return targets;
    Vec2 hero = Player::Default->Object().Position().XY();
    std::vector<std::pair<float, Enemy*>> inReach;
    for (Enemy* enemy : Engine::Current().GetWorld().FindAll<Enemy>()) {
        float distance = (enemy->Object().Position().XY() - hero).Length();
        if (distance < reach) inReach.emplace_back(distance, enemy);
    }
    // Ties keep the order found, so a seed always picks the same enemies.
    auto nearer = [](const std::pair<float, Enemy*>& a, const std::pair<float, Enemy*>& b) { return a.first < b.first; };
    std::stable_sort(inReach.begin(), inReach.end(), nearer);
    std::size_t taken = std::min(inReach.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < taken; ++i) targets.push_back(inReach[i].second);
    return targets;
}

void SimpleSword::Update() {
    mCurrentSeconds.Add(GetEngine().GetTime().DeltaTime());
    if (!mCurrentSeconds.Reached(Global::SimpleAbilityDuration.Value())) return;
    mCurrentSeconds.Reset();
    Strike();
}

void SimpleSword::Strike() {
    bool paired = Global::SuperSword.Value();
    // Drawn once before the targets are known, so all blades of a strike share the factor 2 or 3;
    // the unpaired form makes no draw.
    int damageTimes = paired ? GetEngine().Rng().Range(2, 4) : 1;
    int distanceTimes = paired ? 2 : 1;
    // The additional count is doubled too: 3 swords plus 1 additional make a limit of 8 targets
    // when paired.
    int count = (Global::SimpleSwordCount.Value() + Global::AdditionalFlyThingCount.Value()) * (paired ? 2 : 1);
    BoxCollider2D* sword = Sword.Get();
    for (Enemy* enemy : Targets(Global::SimpleSwordRange.Value() * static_cast<float>(distanceTimes), count)) {
        if (!sword) break;
        GameObject* blade = GetWorld().Instantiate(sword->Object());
        Vec3 at = enemy->Object().Position();
        blade->SetPosition({at.x - BladeOffsetX, at.y, at.z});
        blade->SetActive(true);
        SetUpBlade(*blade, damageTimes, paired);
    }
}

void SimpleSword::SetUpBlade(GameObject& blade, int damageTimes, bool paired) {
    if (paired && PairedSprite)
        if (auto* sprite = blade.GetComponent<SpriteRenderer>()) sprite->Sprite = PairedSprite;
    // The handler uses this, so it is bound to the ability's object rather than to the blade.
    if (auto* collider = blade.GetComponent<BoxCollider2D>())
        collider->OnTriggerBegin.Subscribe([this, damageTimes](Collider2D& other) { OnBladeHit(other, damageTimes); })
            .BindTo(Object());

    ObjectHandle handle = blade.Handle();
    std::vector<ActionPtr> steps;
    // The collider is on from about 0.2 s to 0.4 s of the sequence, and the blade is destroyed at
    // about 0.7 s.
    steps.push_back(SwitchCollider(handle, false));
    steps.push_back(TurnAndPulse(handle, 0, 10, 0, WindUpSeconds));
    steps.push_back(SwitchCollider(handle, true));
    // Starts at 10 degrees and scale 1, where the wind-up ended, so the blade does not jump.
    steps.push_back(TurnAndPulse(handle, 10, -180, 1, SweepSeconds));
    steps.push_back(SwitchCollider(handle, false));
    // The angle also drives the scale: -180 gives 1, -90 gives 0.5 and 0 gives 0, so the blade has
    // shrunk away before it is destroyed.
    steps.push_back(Actions::Lerp(-180, 0, ReturnSeconds, [handle](float v) {
        SetBladeRotation(handle, v);
        SetBladeScale(handle, std::fabs(v) / 180);
    }));
    steps.push_back(Actions::Call([handle] {
        if (GameObject* o = handle.Get()) o->Destroy();
    }));
    GetEngine().Scheduler().Start(Actions::Sequence(std::move(steps)), Object());
}

void SimpleSword::OnBladeHit(Collider2D& other, int damageTimes) {
    GameObject* owner = HitHurtBox::EnemyOwnerOf(other);
    if (!owner) return;
    // No hits are counted here: a blade can hurt other enemies besides the one it was placed for.
    DamageSystem::CalculateDamage(Global::SimpleAbilityDamage.Value() * static_cast<float>(damageTimes),
                                  owner->GetComponent<Enemy>(), DamageSystem::MaxNormalDamage,
                                  DamageSystem::CriticalDamageTimes);
}

}  // namespace Brackenholt
