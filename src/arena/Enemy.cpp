#include "arena/Enemy.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "arena/EnemyGenerator.h"
#include "arena/Player.h"
#include "effects/FloatingTextController.h"
#include "effects/FxController.h"
#include "flow/options/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"
#include "ui/GameAudio.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Enemy);

namespace {

// A whole number, halves rounded away from zero, never "-0".
std::string WholeNumber(float value) {
    long long rounded = std::llround(value);
    return fmt::format("{}", rounded);
}

}  // namespace

void Enemy::DeclareFields(FieldList<Enemy>& f) {
    f.Add("HP", &Enemy::HP)
        .Add("MovementSpeed", &Enemy::MovementSpeed)
        .Add("DissolveColor", &Enemy::DissolveColor)
        .Add("TreasureChestEnemy", &Enemy::TreasureChestEnemy)
        .Add("Sprite", &Enemy::Sprite)
        .Add("SelfRigidbody2D", &Enemy::SelfRigidbody2D);
}

void Enemy::Start() {
    EnemyGenerator::EnemyCount = EnemyGenerator::EnemyCount.Value() + 1;
    mCounted = true;
    // Counted out the moment it is destroyed, so the count always equals the enemies alive.
    Object().OnDestroyCalled([this] {
        if (!mCounted) return;
        mCounted = false;
        EnemyGenerator::EnemyCount = EnemyGenerator::EnemyCount.Value() - 1;
    });
}

void Enemy::FixedUpdate() {
    if (mIgnoreHurt) return;
    Rigidbody2D* body = SelfRigidbody2D.Get();
    if (!body) return;
    if (!Player::Default) {
        body->SetVelocity({});
        return;
    }
    Vec3 d = Player::Default->Object().Position() - Object().Position();
    body->SetVelocity(d.Normalized().XY() * MovementSpeed);
}

void Enemy::Update() {
    if (HP <= 0) Die();
}

void Enemy::Hurt(float value, bool force, bool critical) {
    if (mIgnoreHurt && !force) return;
    mIgnoreHurt = true;
    if (Rigidbody2D* body = SelfRigidbody2D.Get()) body->SetVelocity({});
    Vec3 at = Object().Position();
    FloatingTextController::Play(at.XY(), WholeNumber(value), critical);
    if (SpriteRenderer* sprite = Sprite.Get()) sprite->Color = Accessibility::HurtTint();
    PlaySfx("Hit");
    GetEngine().Scheduler().Start(Actions::Delay(HurtWindowSeconds, [this, value] { EndHurtWindow(value); }), Object());
}

void Enemy::EndHurtWindow(float value) {
    HP -= value;
    if (SpriteRenderer* sprite = Sprite.Get()) sprite->Color = Color::White();
    mIgnoreHurt = false;
}

void Enemy::Die() {
    Global::GeneratePowerUp(Object(), TreasureChestEnemy);
    if (SpriteRenderer* sprite = Sprite.Get()) FxController::Play(*sprite, DissolveColor);
    PlaySfx("EnemyDie");
    Object().Destroy();
}

}  // namespace Brackenholt
