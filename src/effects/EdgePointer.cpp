#include "effects/EdgePointer.h"

#include <algorithm>
#include <cmath>

namespace Brackenholt {

std::optional<EdgePointer> EdgePointer::Place(const CameraView& view, const Rect& targetWorld, float insetPixels) {
    if (view.WorldRect().Overlaps(targetWorld)) return std::nullopt;
    Vec2 centre{view.ScreenWidth * 0.5f, view.ScreenHeight * 0.5f};
    Vec2 target = view.WorldToScreen({targetWorld.x + targetWorld.w * 0.5f, targetWorld.y + targetWorld.h * 0.5f});
    Vec2 d = target - centre;
    float halfW = std::max(0.0f, centre.x - insetPixels), halfH = std::max(0.0f, centre.y - insetPixels);
    // The smaller stretch reaches its edge first; the other axis stays inside.
    float sx = std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : INFINITY;
    float sy = std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : INFINITY;
    float s = std::min(sx, sy);
    EdgePointer out;
    out.At = centre + d * s;
    // Plus zero: a target level with the centre gives 180, not -180, to the left.
    out.Degrees = std::atan2(0.0f - d.y, d.x) * 180.0f / 3.14159265f;
    return out;
}

}  // namespace Brackenholt
