#pragma once
#include "platform/core/GameComponent.h"

namespace Brackenholt {

/// The paired bomb: a blast of its own every IntervalSeconds while its object is active.
class SuperBomb : public GameComponent {
public:
    static constexpr float IntervalSeconds = 15;

    void Update() override;

private:
    float mCurrentSeconds = 0;
};

}  // namespace Brackenholt
