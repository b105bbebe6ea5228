/*
 * Starts a heart's flight when a collecting area touches it and hit points differ from the
 * maximum, and adds one hit point when PowerUp calls Execute on arrival.
 */
#include "pickups/HP.h"

#include "audio/GameAudio.h"
#include "pickups/CollectableArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(HP);

void HP::DeclareFields(FieldList<HP>& f) { f.Add("SelfCollider2D", &HP::SelfCollider2D); }

Collider2D* HP::GetCollider2D() const { return SelfCollider2D.Get(); }

void HP::OnTriggerEnter2D(Collider2D& other) {
    // Health is read at the moment of the touch, before any flight begins.
    if (CollectableArea::IsCollector(other) && Global::HP.Value() != Global::MaxHP.Value()) SetFlyingToPlayer(true);
}

void HP::Execute() {
    PlaySfx("HP");
    Global::HP = Global::HP.Value() + 1;
    Object().Destroy();
}

}  // namespace Brackenholt
