#include "abilities/SuperBomb.h"

#include "pickups/Bomb.h"
#include "platform/core/Engine.h"
#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SuperBomb);

void SuperBomb::Update() {
    mCurrentSeconds.Add(GetEngine().GetTime().DeltaTime());
    if (!mCurrentSeconds.Reached(IntervalSeconds)) return;
    mCurrentSeconds.Reset();
    Bomb::Execute();
}

}  // namespace Brackenholt
