#include "platform/render/SpriteAnimation.h"

#include <cmath>

namespace Brackenholt {

int SpriteAnimation::FrameAt(float seconds) const {
    int count = static_cast<int>(Frames.size());
    if (count == 0 || Fps <= 0 || seconds <= 0) return 0;
    // A small epsilon so that 1/fps lands on frame 1 despite float rounding.
    long long index = static_cast<long long>(std::floor(seconds * Fps + 1e-4f));
    if (Loop) return static_cast<int>(index % count);
    return index >= count ? count - 1 : static_cast<int>(index);
}

}  // namespace Brackenholt
