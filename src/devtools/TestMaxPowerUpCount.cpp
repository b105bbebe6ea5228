/*
 * Rolls the enemy drop over and over from one moving object and shows the running count. Start
 * hooks up the overlay and launches the routine. The routine shifts the object before each roll,
 * since the drop is given that object, and raises the count that the overlay reads.
 */
#include "devtools/TestMaxPowerUpCount.h"

#include <string>

#include "pickups/DropTable.h"
#include "pickups/PowerUpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Input.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(TestMaxPowerUpCount);

void TestMaxPowerUpCount::Start() {
    GetEngine().Scheduler().OnGui().Subscribe([this] { DrawOverlay(); }).BindTo(Object());
    StartRoutine(Object(), Flood());
}

Routine TestMaxPowerUpCount::Flood() {
    // While this pickup lies in the field the drop table makes no other of its kind.
    if (PowerUpManager* manager = PowerUpManager::Default)
        PowerUpManager::Spawn(manager->GetAllExp, Object().Position());
    // The sign is drawn apart from the distance, so rolls keep clear of both axes: a = 5, s = -1,
    // b = 12, t = 1 gives (-5, 12).
    Random& rng = GetEngine().Rng();
    for (int frame = 0; frame < Frames; ++frame) {
        for (int roll = 0; roll < RollsPerFrame; ++roll) {
            int a = rng.Range(3, 20);
            int s = rng.Range(0, 2) == 0 ? -1 : 1;
            int b = rng.Range(3, 20);
            int t = rng.Range(0, 2) == 0 ? -1 : 1;
            Vec3 at = Object().Position();
            Object().SetPosition(Vec3{static_cast<float>(a * s), static_cast<float>(b * t), at.z});
            DropTable::Drop(Object(), false);
            // Counts rolls, whatever each one dropped.
            ++mPowerUpCount;
        }
        // Spreads the load: each batch of rolls ends its frame here.
        co_await WaitForEndOfFrame{};
    }
}

void TestMaxPowerUpCount::Update() {
    Input* input = GetEngine().Service<Input>();
    if (input && input->RightPressed()) GetEngine().GetWorld().LoadScene(GetEngine().GetWorld().ActiveSceneName());
}

void TestMaxPowerUpCount::DrawOverlay() {
    DebugGui::PushDesignScale(960, 540);
    DebugGui::Space(10);
    DebugGui::Label(std::to_string(mPowerUpCount));
    DebugGui::PopScale();
}

}  // namespace Brackenholt
