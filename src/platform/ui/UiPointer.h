#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

/// The pointer as the UI sees it for one frame, in screen pixels (y down).
struct UiPointer {
    Vec2 Position{};
    bool WentDown = false;
    bool WentUp = false;
    bool Held = false;
    float Wheel = 0;  // notches, positive away from the player
};

}  // namespace Brackenholt
