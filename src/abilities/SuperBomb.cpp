/*
 * Adds up frame time and, once IntervalSeconds is reached, resets the count and calls
 * Bomb::Execute; the count goes into snapshots, so a restored run continues the wait where it was.
 */
#include "abilities/SuperBomb.h"

#include "pickups/Bomb.h"
#include "platform/core/Engine.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SuperBomb);

void SuperBomb::WriteState(SnapshotWriter& out) const { out.F64(mCurrentSeconds.Seconds()); }

void SuperBomb::ReadState(SnapshotReader& in) { mCurrentSeconds.Set(in.F64()); }

void SuperBomb::Update() {
    mCurrentSeconds.Add(GetEngine().GetTime().DeltaTime());
    if (!mCurrentSeconds.Reached(IntervalSeconds)) return;
    mCurrentSeconds.Reset();
    Bomb::Execute();
}

}  // namespace Brackenholt
