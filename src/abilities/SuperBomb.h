#pragma once
#include "platform/core/GameComponent.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

/// The paired bomb: a blast of its own every IntervalSeconds while its object is active.
class SuperBomb : public GameComponent {
public:
    static constexpr float IntervalSeconds = 15;

    void Update() override;

private:
    Stopwatch mCurrentSeconds;
};

}  // namespace Brackenholt
