/*
 * Launches a ball and turns its contacts into new velocities, damage and knock-back. Start draws
 * the launch velocity and subscribes to the paired flag and the hurt trigger, both bound to this
 * object. Solid contacts then go through OnCollisionEnter2D and trigger contacts through
 * OnBallHit. Speed, damage and the paired flag are read from Global at each use, so an upgrade
 * counts from the next bounce or hit.
 */
#include "abilities/Ball.h"

#include <cmath>

#include "abilities/DamageSystem.h"
#include "arena/HitHurtBox.h"
#include "arena/IEnemy.h"
#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Ball);

namespace {

// A speed of f × g for the redrawn axis, with f in [0.5, 1.5] and g around the base speed.
float RedrawnSpeed(Random& random) {
    float base = Global::BasketBallSpeed.Value();
    float f = random.Range(0.5f, 1.5f);
    float g = random.Range(base - 2, base + 2);
    return f * g;
}

// A sign of zero counts as positive, so an axis at rest takes the magnitude as it is.
float WithSignOf(float magnitude, float sign) { return sign < 0 ? -magnitude : magnitude; }

}  // namespace

void Ball::DeclareFields(FieldList<Ball>& f) {
    f.Add("HurtBox", &Ball::HurtBox)
        .Add("SelfRigidbody2D", &Ball::SelfRigidbody2D)
        .Add("PairedSprite", &Ball::PairedSprite);
}

void Ball::Start() {
    Random& random = GetEngine().Rng();
    float u = random.Range(-1.0f, 1.0f);
    float v = random.Range(-1.0f, 1.0f);
    float base = Global::BasketBallSpeed.Value();
    // Both axes share s: with u = 0.5, v = -0.2 and s = 10 the ball starts at (5, -2).
    float s = random.Range(base - 2, base + 2);
    if (Rigidbody2D* body = SelfRigidbody2D.Get()) body->SetVelocity({u * s, v * s});
    Global::SuperBasketBall.RegisterWithInitValue([this](bool paired) { ShowPaired(paired); }).BindTo(Object());
    if (CircleCollider2D* hurtBox = HurtBox.Get())
        hurtBox->OnTriggerBegin.Subscribe([this](Collider2D& other) { OnBallHit(other); }).BindTo(Object());
}

void Ball::OnCollisionEnter2D(const Collision2D& collision) {
    Rigidbody2D* body = SelfRigidbody2D.Get();
    if (!body) return;
    Random& random = GetEngine().Rng();
    // A normal of (1, 0) redraws y, while (0, 1) and (-1, 0) both redraw x. The redrawn axis keeps
    // its sign and the other axis keeps its value.
    Vec2 n = collision.Normal;
    Vec2 velocity = body->Velocity();
    // The signed components are compared, not their sizes (the game's bounce rule).
    if (n.x > n.y) velocity.y = WithSignOf(RedrawnSpeed(random), velocity.y);
    else velocity.x = WithSignOf(RedrawnSpeed(random), velocity.x);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(random.Range(-MaxSpinDegrees, MaxSpinDegrees));
    PlaySfx("Ball");
}

// A false flag undoes nothing, and the scale is set rather than multiplied, so repeated calls do
// not grow the ball.
void Ball::ShowPaired(bool paired) {
    if (!paired) return;
    Object().SetLocalScale({PairedScale, PairedScale, PairedScale});
    if (PairedSprite)
        if (auto* sprite = Object().GetComponentInChildren<SpriteRenderer>(true)) sprite->Sprite = PairedSprite;
}

void Ball::OnBallHit(Collider2D& other) {
    GameObject* owner = HitHurtBox::EnemyOwnerOf(other);
    if (!owner) return;
    Random& random = GetEngine().Rng();
    auto* enemy = owner->GetComponent<IEnemy>();
    int times = Global::SuperBasketBall.Value() ? random.Range(2, 4) : 1;
    DamageSystem::CalculateDamage(Global::BasketBallDamage.Value() * static_cast<float>(times), enemy,
                                  DamageSystem::MaxNormalDamage, DamageSystem::CriticalDamageTimes);
    if (random.Value() >= 0.5f) return;
    // The damage above may have destroyed the collider, so this is checked before its body is
    // asked for.
    Rigidbody2D* struckBody = other.IsDestroyed() ? nullptr : other.AttachedRigidbody();
    if (!struckBody || !Player::Default) return;
    Vec2 struck = other.Object().Position().XY();
    Vec2 fromBall = (struck - Object().Position().XY()).Normalized();
    Vec2 fromHero = (struck - Player::Default->Object().Position().XY()).Normalized();
    // Replaces the enemy's velocity instead of adding to it: 15 when both directions agree, 5 away
    // from the hero when they are opposite.
    struckBody->SetVelocity(fromBall * KnockBackFromBall + fromHero * KnockBackFromHero);
}

}  // namespace Brackenholt
