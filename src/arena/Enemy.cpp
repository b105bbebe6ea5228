/*
 * Steers the enemy at the hero in physics steps, takes hits through a hurt window and handles
 * death in the frame update. Hurt stops the body and leaves the subtraction of HP to a callback
 * given to the window; Update later sees HP at or below zero and calls Die. The open window also
 * keeps FixedUpdate from steering.
 */
#include "arena/Enemy.h"

#include "arena/EnemyGenerator.h"
#include "arena/HurtWindow.h"
#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "effects/FxController.h"
#include "pickups/DropTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Enemy);

void Enemy::DeclareFields(FieldList<Enemy>& f) {
    f.Add("HP", &Enemy::HP).Within(0, 1e9)
        .Add("MovementSpeed", &Enemy::MovementSpeed).Within(0, 1000)
        .Add("DissolveColor", &Enemy::DissolveColor)
        .Add("TreasureChestEnemy", &Enemy::TreasureChestEnemy)
        .Add("Sprite", &Enemy::Sprite)
        .Add("SelfRigidbody2D", &Enemy::SelfRigidbody2D);
}

// Counted from its first activation, not its first frame: a last wave that creates its
// enemy in its final frame must not see the run as cleared before the enemy starts.
void Enemy::WriteState(SnapshotWriter& out) const {
    // ReadState relies on this order.
    out.F32(HP);
    out.F32(MovementSpeed);
    out.Bool(TreasureChestEnemy);
}

void Enemy::ReadState(SnapshotReader& in) {
    HP = in.F32();
    MovementSpeed = in.F32();
    TreasureChestEnemy = in.Bool();
}

void Enemy::OnEnable() {
    // Enabling the object again must not count the same enemy twice.
    if (mCounted) return;
    mCounted = true;
    EnemyGenerator::CountWhileAlive(Object());
}

void Enemy::FixedUpdate() {
    // Leaves the velocity alone during the window, so the stop made in Hurt is not overwritten
    // here.
    if (mHurt.IsOpen()) return;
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
    if (!mHurt.Accept(force)) return;
    if (Rigidbody2D* body = SelfRigidbody2D.Get()) body->SetVelocity({});
    mHurt.Strike(Object(), Sprite, value, critical, [this, value] { HP -= value; });
}

void Enemy::Die() {
    // The drop and the effect are given this object and its sprite, so Destroy comes last.
    DropTable::Drop(Object(), TreasureChestEnemy);
    if (SpriteRenderer* sprite = Sprite.Get()) FxController::Play(*sprite, DissolveColor);
    PlaySfx("EnemyDie");
    Object().Destroy();
}

}  // namespace Brackenholt
