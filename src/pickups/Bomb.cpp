/*
 * Sets off a blast the moment a collecting area touches the bomb: objects tagged Enemy go through
 * the damage rule, then one sound, one flash and one shake follow, and the pickup destroys itself.
 * There is no flight to the hero in between.
 */
#include "pickups/Bomb.h"

#include "abilities/DamageSystem.h"
#include "arena/CameraController.h"
#include "arena/Enemy.h"
#include "audio/GameAudio.h"
#include "pickups/CollectableArea.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "state/Global.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Bomb);

void Bomb::DeclareFields(FieldList<Bomb>& f) { f.Add("SelfCollider2D", &Bomb::SelfCollider2D); }

Collider2D* Bomb::GetCollider2D() const { return SelfCollider2D.Get(); }

// Uses no bomb object: being static, it works on the current engine's world, so the blast does not
// depend on which pickup set it off.
void Bomb::Execute() {
    // The mini-boss carries the tag but no Enemy, so the damage rule gets none and skips it.
    for (GameObject* tagged : Engine::Current().GetWorld().FindWithTag("Enemy"))
        DamageSystem::CalculateDamage(Global::BombDamage.Value(), tagged->GetComponent<Enemy>(),
                                      DamageSystem::MaxNormalDamage, DamageSystem::CriticalDamageTimes);
    PlaySfx("Bomb");
    UIGamePanel::FlashScreen.Trigger();
    CameraController::Shake();
}

void Bomb::OnTriggerEnter2D(Collider2D& other) {
    // Contact with another kind of collider leaves the bomb lying.
    if (!CollectableArea::IsCollector(other)) return;
    Execute();
    Object().Destroy();
}

}  // namespace Brackenholt
