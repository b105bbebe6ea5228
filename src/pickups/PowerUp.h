#pragma once
#include "arena/GameplayObject.h"

namespace Brackenholt {

/// A pickup that flies to the hero once collected and takes effect on arrival: for its
/// first frames it backs away, then it closes in at twice the hero's speed.
class PowerUp : public GameplayObject {
public:
    /// Flying frames spent backing away from the hero.
    static constexpr int BackOffFrames = 15;
    static constexpr float BackOffSpeed = 2;
    /// Distance to the hero under which the pickup takes effect.
    static constexpr float ArriveDistance = 0.5f;
    /// The sorting order of a flying pickup: above the field.
    static constexpr int FlyingSortingOrder = 5;

    /// Once true it stays true.
    bool FlyingToPlayer() const { return mFlyingToPlayer; }
    void SetFlyingToPlayer(bool flying);
    int FlyingToPlayerFrameCount() const { return mFlyingToPlayerFrameCount; }

    /// The effect, called by the flight on arrival; destroys the pickup.
    virtual void Execute() = 0;

    /// Lying pickups wait outside the per-frame pass: a field holds thousands of them.
    void OnCreate() override;
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void Update() override;

private:
    void Fly();

    bool mFlyingToPlayer = false;
    int mFlyingToPlayerFrameCount = 0;
};

}  // namespace Brackenholt
