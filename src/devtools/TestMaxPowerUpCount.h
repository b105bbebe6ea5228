#pragma once
#include <cstdint>

#include "platform/core/GameComponent.h"
#include "platform/core/Routine.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

/// A developer scene's load test: rolls the enemy drop ten times a frame for a thousand
/// frames at random places round the origin, counts the rolls on the debug overlay, and
/// starts over on a right click.
class TestMaxPowerUpCount : public GameComponent {
public:
    static constexpr int RollsPerFrame = 10;
    static constexpr int Frames = 1000;

    void Start() override;
    void Update() override;
    std::int32_t PowerUpCount() const { return mPowerUpCount; }

private:
    Routine Flood();
    void DrawOverlay();

    std::int32_t mPowerUpCount = 0;
};

}  // namespace Brackenholt
