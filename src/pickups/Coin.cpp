/*
 * Turns a touch of the collecting area into a flight, and the end of that flight into one coin.
 * The touch pays nothing: PowerUp moves the coin and calls Execute on arrival.
 */
#include "pickups/Coin.h"

#include "audio/GameAudio.h"
#include "pickups/CollectableArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "state/RunCoins.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Coin);

void Coin::DeclareFields(FieldList<Coin>& f) { f.Add("SelfCollider2D", &Coin::SelfCollider2D); }

Collider2D* Coin::GetCollider2D() const { return SelfCollider2D.Get(); }

void Coin::OnTriggerEnter2D(Collider2D& other) {
    // Further touches change nothing, since a flight cannot be started twice.
    if (CollectableArea::IsCollector(other)) SetFlyingToPlayer(true);
}

void Coin::Execute() {
    PlaySfx("Coin");
    RunCoins::Earn(1);
    Object().Destroy();
}

}  // namespace Brackenholt
