/*
 * Calls Bomb::Execute whenever the summed frame time reaches IntervalSeconds, then counts again
 * from zero, dropping any overshoot.
 */
#include "abilities/SuperBomb.h"

#include "pickups/Bomb.h"
#include "platform/core/Engine.h"
#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SuperBomb);

void SuperBomb::Update() {
    mCurrentSeconds += GetEngine().GetTime().DeltaTime();
    if (mCurrentSeconds < IntervalSeconds) return;
    mCurrentSeconds = 0;
    Bomb::Execute();
}

}  // namespace Brackenholt
