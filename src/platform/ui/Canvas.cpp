#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Canvas);

float Canvas::ScaleFor(Vec2 screen) const {
    if (RenderMode == WorldSpace || ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0) return 1.0f;
    // The log-space blend keeps a half-and-half match symmetric between wide and tall screens.
    float logW = std::log2(screen.x / ReferenceResolution.x);
    float logH = std::log2(screen.y / ReferenceResolution.y);
    return std::exp2(logW + (logH - logW) * Match);
}

Rect Canvas::RootRect(Vec2 screen) const {
    if (RenderMode == WorldSpace) return {};
    float s = ScaleFor(screen);
    return Rect{0, 0, screen.x / s, screen.y / s};
}

}  // namespace Brackenholt
