/*
 * Starts a flight when a collecting area touches the pickup, and adds one to the run's experience
 * when PowerUp calls Execute at the end of it. The magnet relies on the same touch.
 */
#include "pickups/Exp.h"

#include "audio/GameAudio.h"
#include "pickups/CollectableArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Exp);

void Exp::DeclareFields(FieldList<Exp>& f) { f.Add("selfCollider2D", &Exp::selfCollider2D); }

Collider2D* Exp::GetCollider2D() const { return selfCollider2D.Get(); }

void Exp::OnTriggerEnter2D(Collider2D& other) {
    // A repeated touch during the flight has no effect.
    if (CollectableArea::IsCollector(other)) SetFlyingToPlayer(true);
}

void Exp::Execute() {
    PlaySfx("Exp");
    Global::Exp = Global::Exp.Value() + 1;
    Object().Destroy();
}

}  // namespace Brackenholt
