/*
 * Times volleys, ranks the enemies by distance from the hero and sends one knife copy at each
 * chosen one. Update runs the stopwatch and calls Throw, which asks Targets for the enemies,
 * starts the sounds and hands each new copy to SetUpKnife for its heading, speed, sprite and hit
 * handler. After that a knife lives on its own: OnKnifeHit is static and reads the current Global
 * values at each hit, so upgrades also reach knives already in the air.
 */
#include "abilities/SimpleKnife.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "abilities/DamageSystem.h"
#include "abilities/FarFromHero.h"
#include "abilities/FlyingKnife.h"
#include "arena/Enemy.h"
#include "arena/HitHurtBox.h"
#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SimpleKnife);

void SimpleKnife::WriteState(SnapshotWriter& out) const { out.F64(mCurrentSeconds.Seconds()); }

void SimpleKnife::ReadState(SnapshotReader& in) { mCurrentSeconds.Set(in.F64()); }

void SimpleKnife::DeclareFields(FieldList<SimpleKnife>& f) {
    f.Add("Knife", &SimpleKnife::Knife).Add("PairedSprite", &SimpleKnife::PairedSprite);
}

std::vector<Enemy*> SimpleKnife::Targets(int count) {
    std::vector<Enemy*> targets;
    // The count check also guards the cast below, where a negative int would become a huge size_t.
    if (!Player::Default || count <= 0) return targets;
    Vec2 hero = Player::Default->Object().Position().XY();
    std::vector<std::pair<float, Enemy*>> all;
    // Squared distances rank the same as real ones and need no square root.
    for (Enemy* enemy : Engine::Current().GetWorld().FindAll<Enemy>())
        all.emplace_back((enemy->Object().Position().XY() - hero).SqrLength(), enemy);
    auto nearer = [](const std::pair<float, Enemy*>& a, const std::pair<float, Enemy*>& b) { return a.first < b.first; };
    std::size_t taken = std::min(all.size(), static_cast<std::size_t>(count));
    // Ties keep the order found, so a seed always picks the same enemies.
    std::stable_sort(all.begin(), all.end(), nearer);
    for (std::size_t i = 0; i < taken; ++i) targets.push_back(all[i].second);
    return targets;
}

void SimpleKnife::Update() {
    mCurrentSeconds.Add(GetEngine().GetTime().DeltaTime());
    if (!mCurrentSeconds.Reached(Global::SimpleKnifeDuration.Value())) return;
    mCurrentSeconds.Reset();
    // The stopwatch is already reset, so an interval that ends without a hero is spent, not saved
    // up.
    if (Player::Default) Throw();
}

GameObject* SimpleKnife::KnifeTemplate() const {
    SpriteRenderer* sprite = Knife.Get();
    if (!sprite) return nullptr;
    auto* knife = sprite->Object().GetComponentInParent<FlyingKnife>();
    return knife ? &knife->Object() : nullptr;
}

void SimpleKnife::Throw() {
    std::vector<Enemy*> targets = Targets(Global::SimpleKnifeCount.Value() + Global::AdditionalFlyThingCount.Value());
    GameObject* knifeTemplate = KnifeTemplate();
    int sounds = 0;
    for (Enemy* enemy : targets) {
        // Delays come out as 1, 12, 23 and 34 frames; a fifth target and those after it add no
        // sound.
        if (sounds < MaxSounds) {
            // A frame delay counts the frame it starts in, hence the 1.
            int frames = sounds * SoundFramesApart + 1;
            GetEngine().Scheduler().Start(Actions::DelayFrames(frames, [] { PlaySfx("Knife"); }));
            ++sounds;
        }
        // Checked after the sound is scheduled, which therefore plays even when no knife can be
        // made.
        if (!knifeTemplate || enemy->IsDestroyed()) continue;
        GameObject* knife = GetWorld().Instantiate(*knifeTemplate);
        knife->SetPosition(Object().Position());
        knife->SetActive(true);
        SetUpKnife(*knife, *enemy);
    }
}

void SimpleKnife::SetUpKnife(GameObject& knife, Enemy& target) {
    Vec2 hero = Player::Default ? Player::Default->Object().Position().XY() : Object().Position().XY();
    // A target straight to the right gives (1, 0), so the rotation is 0 - 90 = -90 degrees,
    // turning the knife's up axis to the right.
    Vec2 direction = (target.Object().Position().XY() - hero).Normalized();
    // The knife's up axis (local +y) along the flight.
    knife.SetRotation(std::atan2(direction.y, direction.x) * kRadToDeg - 90.0f);
    if (auto* body = knife.GetComponent<Rigidbody2D>()) body->SetVelocity(direction * KnifeSpeed);
    if (Global::SuperKnife.Value() && PairedSprite)
        if (auto* sprite = knife.GetComponentInChildren<SpriteRenderer>(true)) sprite->Sprite = PairedSprite;

    // Used without a null check because KnifeTemplate only returns an object that has a
    // FlyingKnife, and this is a copy of it.
    auto* flying = knife.GetComponent<FlyingKnife>();
    flying->ResetAttackCount();
    if (auto* collider = knife.GetComponent<Collider2D>())
        collider->OnTriggerBegin.Subscribe([flying](Collider2D& other) { OnKnifeHit(*flying, other); })
            .BindTo(knife);
    DespawnFarFromHero(knife,
                       [](Vec3 self, Vec3 heroAt) { return (self.XY() - heroAt.XY()).Length() > RemoveDistance; });
}

void SimpleKnife::OnKnifeHit(FlyingKnife& knife, Collider2D& other) {
    GameObject* owner = HitHurtBox::EnemyOwnerOf(other);
    if (!owner) return;
    // The paired form draws 2 or 3 afresh for each hit, so a base damage of 5 becomes 10 or 15.
    int times = Global::SuperKnife.Value() ? Engine::Current().Rng().Range(2, 4) : 1;
    DamageSystem::CalculateDamage(Global::SimpleKnifeDamage.Value() * static_cast<float>(times),
                                  owner->GetComponent<Enemy>(), DamageSystem::MaxNormalDamage,
                                  DamageSystem::CriticalDamageTimes);
    if (knife.CountHit() >= Global::SimpleKnifeAttackCount.Value()) knife.Object().Destroy();
}

}  // namespace Brackenholt
