#pragma once
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"

namespace Brackenholt {

class Ball;

/// The basketball: keeps as many balls bouncing as the ball count and the extra-projectile
/// count add up to. Balls start at this object's position and are never removed.
class BasketBallAbility : public GameComponent, public ISnapshotState {
public:
    /// The ball template; each ball is a free copy of it.
    Ref<Brackenholt::Ball> Ball;

    static void DeclareFields(FieldList<BasketBallAbility>& f);

    /// The balls made so far, in order of creation.
    std::vector<Brackenholt::Ball*> Balls() const;

    /// Each ball's pose and velocities; the balls themselves are made again by Start.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void Start() override;

private:
    void CreateMissingBalls();

    std::vector<Ref<Brackenholt::Ball>> mBalls;
};

}  // namespace Brackenholt
