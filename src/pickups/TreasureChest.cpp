/*
 * Asks the game panel to open the treasure panel when a collecting area touches the chest, plays
 * the sound and removes the chest. It acts on contact, without a flight.
 */
#include "pickups/TreasureChest.h"

#include "audio/GameAudio.h"
#include "pickups/CollectableArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(TreasureChest);

void TreasureChest::DeclareFields(FieldList<TreasureChest>& f) {
    f.Add("SelfCollider2D", &TreasureChest::SelfCollider2D);
}

Collider2D* TreasureChest::GetCollider2D() const { return SelfCollider2D.Get(); }

void TreasureChest::OnTriggerEnter2D(Collider2D& other) {
    // Other colliders neither open the chest nor remove it.
    if (!CollectableArea::IsCollector(other)) return;
    UIGamePanel::OpenTreasurePanel.Trigger();
    PlaySfx("TreasureChest");
    Object().Destroy();
}

}  // namespace Brackenholt
