/*
 * Builds, spaces and turns a ring of blades around this object. Start hides the template and
 * watches the counts, the range and the paired flag in Global; CreateMissingBlades adds blades and
 * PlaceBlades spreads them out again. Update turns only the parent object, and the blades follow
 * as its children. Each blade's trigger leads to OnBladeHit, which deals damage and may push the
 * enemy away.
 */
#include "abilities/RotateSword.h"

#include <cmath>

#include "abilities/DamageSystem.h"
#include "arena/Enemy.h"
#include "arena/HitHurtBox.h"
#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(RotateSword);

void RotateSword::DeclareFields(FieldList<RotateSword>& f) {
    f.Add("Sword", &RotateSword::Sword).Add("PairedSprite", &RotateSword::PairedSprite);
}

// References whose blade no longer exists are skipped, so the result can be shorter than mSwords.
std::vector<CircleCollider2D*> RotateSword::Blades() const {
    std::vector<CircleCollider2D*> blades;
    for (const Ref<CircleCollider2D>& blade : mSwords)
        if (CircleCollider2D* c = blade.Get()) blades.push_back(c);
    return blades;
}

void RotateSword::Start() {
    // The template must not act as an extra blade, so it is switched off and each copy is
    // activated separately.
    if (CircleCollider2D* sword = Sword.Get()) sword->Object().SetActive(false);
    CombineLatest<int, int>(Global::RotateSwordCount, Global::AdditionalFlyThingCount,
                            [this](int, int) { CreateMissingBlades(); })
        .BindTo(Object());
    Global::RotateSwordRange.Register([this](float) { PlaceBlades(); }).BindTo(Object());
    // The blades are made before the paired flag is subscribed, so its initial call already has
    // blades to change.
    CreateMissingBlades();
    Global::SuperRotateSword.RegisterWithInitValue([this](bool paired) { ShowPaired(paired); }).BindTo(Object());
}

// At speed 3, frame 130 gives 390, kept as 30, and the minus sign makes the ring turn clockwise.
// Since the angle depends on the whole frame count, a change of speed also moves the ring to a new
// angle at once.
void RotateSword::Update() {
    float speed = Global::SuperRotateSword.Value() ? PairedSpeed : Global::RotateSwordSpeed.Value();
    // Recomputed from the frame count, not accumulated; kept within one turn for precision.
    double angle = std::fmod(static_cast<double>(speed) * static_cast<double>(GetEngine().GetTime().FrameCount()), 360.0);
    Object().SetLocalRotation(static_cast<float>(-angle));
}

void RotateSword::CreateMissingBlades() {
    CircleCollider2D* sword = Sword.Get();
    // Blades are added but not taken away: a sum below the number already made gives a negative
    // value and skips the loop.
    int missing = Global::RotateSwordCount.Value() + Global::AdditionalFlyThingCount.Value() -
                  static_cast<int>(mSwords.size());
    for (int i = 0; i < missing && sword; ++i) {
        GameObject* blade = GetWorld().Instantiate(sword->Object(), &Object());
        auto* collider = blade->GetComponent<CircleCollider2D>();
        // The handler holds a handle to its blade and is bound to the blade, not to the ring, so
        // it belongs to that one copy.
        ObjectHandle bladeHandle = blade->Handle();
        collider->OnTriggerBegin
            .Subscribe([this, bladeHandle](Collider2D& other) {
                if (GameObject* self = bladeHandle.Get()) OnBladeHit(*self, other);
            })
            .BindTo(*blade);
        blade->SetActive(true);
        mSwords.emplace_back(collider);
    }
    // New copies carry the template's sprite, so the paired look has to be applied again after the
    // upgrade.
    if (Global::SuperRotateSword.Value()) ShowPaired(true);
    // One more blade changes the step between all of them, so the old ones move too.
    PlaceBlades();
}

void RotateSword::PlaceBlades() {
    int k = static_cast<int>(mSwords.size());
    if (k == 0) return;
    // Whole degrees are used: four blades stand 90 apart, while seven get a step of 51 and leave
    // 54 between the last and the first.
    int step = 360 / k;
    float r = Global::RotateSwordRange.Value();
    // The position uses a + 90 and the rotation uses a, which points each blade's local up axis
    // outward. The first blade sits at (r, 0) turned by -90.
    int a = -90;
    for (const Ref<CircleCollider2D>& blade : mSwords) {
        if (CircleCollider2D* c = blade.Get()) {
            GameObject& o = c->Object();
            float radians = static_cast<float>(a + 90) * kDegToRad;
            o.SetLocalPosition({r * std::cos(radians), r * std::sin(radians), o.LocalPosition().z});
            o.SetLocalRotation(static_cast<float>(a));
        }
        // The angle advances even for a blade that is gone, so its slot stays empty.
        a += step;
    }
}

void RotateSword::ShowPaired(bool paired) {
    if (!paired || !PairedSprite) return;
    for (CircleCollider2D* blade : Blades())
        if (auto* sprite = blade->Object().GetComponentInChildren<SpriteRenderer>(true)) sprite->Sprite = PairedSprite;
}

void RotateSword::OnBladeHit(const GameObject& blade, Collider2D& other) {
    GameObject* owner = HitHurtBox::EnemyOwnerOf(other);
    if (!owner) return;
    Random& random = GetEngine().Rng();
    // The paired factor is 2 or 3 and scales the base damage before the damage rule runs, so the
    // small spread on normal hits is not multiplied.
    int times = Global::SuperRotateSword.Value() ? random.Range(2, 4) : 1;
    DamageSystem::CalculateDamage(Global::RotateSwordDamage.Value() * static_cast<float>(times),
                                  owner->GetComponent<Enemy>(), DamageSystem::MaxNormalDamage,
                                  DamageSystem::CriticalDamageTimes);
    if (random.Value() >= 0.5f) return;
    Rigidbody2D* body = other.AttachedRigidbody();
    if (!body || !Player::Default) return;
    Vec2 struck = other.Object().Position().XY();
    Vec2 fromBlade = (struck - blade.Position().XY()).Normalized();
    Vec2 fromHero = (struck - Player::Default->Object().Position().XY()).Normalized();
    // The struck body's velocity is replaced, not added to. Pushes in the same direction make a
    // speed of 15.
    body->SetVelocity(fromBlade * KnockBackFromBlade + fromHero * KnockBackFromHero);
}

}  // namespace Brackenholt
