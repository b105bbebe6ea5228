#pragma once
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

/// The paired bomb: a blast of its own every IntervalSeconds while its object is active.
class SuperBomb : public GameComponent, public ISnapshotState {
public:
    static constexpr float IntervalSeconds = 15;

    /// The time since the last strike.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void Update() override;

private:
    Stopwatch mCurrentSeconds;
};

}  // namespace Brackenholt
