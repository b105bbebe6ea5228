#include "effects/EdgePointer.h"

#include <algorithm>
#include <cmath>

namespace Brackenholt {

namespace {

// How far along d each pair of sides is met; the nearer one is where the line leaves.
float Leaves(Vec2 from, Vec2 d, const Rect& area) {
    auto reach = [](float start, float low, float high, float delta) {
        if (std::fabs(delta) < 1e-6f) return INFINITY;
        return std::max(0.0f, ((delta > 0 ? high : low) - start) / delta);
    };
    return std::min(reach(from.x, area.x, area.x + area.w, d.x), reach(from.y, area.y, area.y + area.h, d.y));
}

// How far along d the line enters `r`; infinity when it misses it or starts inside it.
float Enters(Vec2 from, Vec2 d, const Rect& r) {
    float enter = 0, exit = INFINITY;
    auto slab = [&](float start, float low, float high, float delta) {
        if (std::fabs(delta) < 1e-6f) {
            if (start < low || start > high) exit = -1;
            return;
        }
        float a = (low - start) / delta, b = (high - start) / delta;
        enter = std::max(enter, std::min(a, b));
        exit = std::min(exit, std::max(a, b));
    };
    slab(from.x, r.x, r.x + r.w, d.x);
    slab(from.y, r.y, r.y + r.h, d.y);
    return enter > 0 && enter <= exit ? enter : INFINITY;
}

}  // namespace

std::optional<EdgePointer> EdgePointer::Place(const CameraView& view, const Rect& targetWorld, const Rect& area,
                                              const std::vector<Rect>& keepOut) {
    if (view.WorldRect().Overlaps(targetWorld)) return std::nullopt;
    return Toward(view, {targetWorld.x + targetWorld.w * 0.5f, targetWorld.y + targetWorld.h * 0.5f}, area, keepOut);
}

EdgePointer EdgePointer::Toward(const CameraView& view, Vec2 targetWorld, const Rect& area,
                                const std::vector<Rect>& keepOut) {
    Vec2 centre{view.ScreenWidth * 0.5f, view.ScreenHeight * 0.5f};
    Vec2 d = view.WorldToScreen(targetWorld) - centre;
    float s = Leaves(centre, d, area);
    for (const Rect& r : keepOut) s = std::min(s, Enters(centre, d, r));
    EdgePointer out;
    out.At = centre + d * s;
    // Plus zero: a target level with the centre gives 180, not -180, to the left.
    out.Degrees = std::atan2(0.0f - d.y, d.x) * 180.0f / 3.14159265f;
    return out;
}

}  // namespace Brackenholt
