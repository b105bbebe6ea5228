#include "effects/EdgePointer.h"

#include <algorithm>
#include <cmath>

namespace Brackenholt {

std::optional<EdgePointer> EdgePointer::Place(const CameraView& view, const Rect& targetWorld, const Rect& area) {
    if (view.WorldRect().Overlaps(targetWorld)) return std::nullopt;
    Vec2 centre{view.ScreenWidth * 0.5f, view.ScreenHeight * 0.5f};
    Vec2 target = view.WorldToScreen({targetWorld.x + targetWorld.w * 0.5f, targetWorld.y + targetWorld.h * 0.5f});
    Vec2 d = target - centre;
    // How far along d each pair of sides is met; the nearer one is where the line leaves.
    auto reach = [](float from, float low, float high, float delta) {
        if (std::fabs(delta) < 1e-6f) return INFINITY;
        return std::max(0.0f, ((delta > 0 ? high : low) - from) / delta);
    };
    float s = std::min(reach(centre.x, area.x, area.x + area.w, d.x), reach(centre.y, area.y, area.y + area.h, d.y));
    EdgePointer out;
    out.At = centre + d * s;
    // Plus zero: a target level with the centre gives 180, not -180, to the left.
    out.Degrees = std::atan2(0.0f - d.y, d.x) * 180.0f / 3.14159265f;
    return out;
}

}  // namespace Brackenholt
