/*
 * Draws one frame of the burst purely from the time since Start, so nothing carries over between
 * frames and a skipped frame does no harm. Radii follow an eased progress while transparency
 * follows plain time, and later shapes paint over earlier ones: core, gold ring, white ring,
 * sparks.
 */
#include "effects/LevelUpBurst.h"

#include <cmath>

#include "effects/CueShapes.h"
#include "platform/render/RenderContext.h"

namespace Brackenholt {

void LevelUpBurst::Draw(RenderContext& ctx, Vec2 centre, float unit, double now, bool reducedFlashing) const {
    if (!Playing(now)) return;
    float t = static_cast<float>((now - mStart) / Seconds);
    // At half time t = 0.5 gives out = 0.875, so the rings are almost fully open while fade, at
    // full strength, is still 0.5.
    float out = 1 - (1 - t) * (1 - t) * (1 - t);  // fast then settling
    float strength = reducedFlashing ? 0.5f : 1.0f;
    float fade = (1 - t) * strength;
    if (!reducedFlashing && t < 0.25f) {
        float core = 1 - t / 0.25f;
        CueShapes::Ring(ctx, centre, unit * 0.5f * out + unit * 0.2f, unit * 0.9f * core, Color{1, 1, 0.85f, 0.55f * core});
    }
    CueShapes::Ring(ctx, centre, unit * (0.4f + 3.2f * out), unit * (0.35f - 0.25f * t), Color{1, 0.86f, 0.3f, 0.9f * fade});
    CueShapes::Ring(ctx, centre, unit * (0.3f + 2.4f * out), unit * 0.1f, Color{1, 1, 1, 0.6f * fade});
    float pixel = ctx.ScreenHeight() / 270.0f;
    for (int i = 0; i < Sparks; ++i) {
        // Every other spark flies a little further, so the burst is not a perfect circle.
        float a = (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) * 6.2831853f / Sparks;
        float reach = unit * (0.6f + (i % 2 ? 3.4f : 2.6f) * out);
        Vec2 p = centre + Vec2{std::cos(a), -std::sin(a)} * reach;
        float size = pixel * (i % 2 ? 2.0f : 1.5f) * (1.2f - 0.6f * t);
        Color c = i % 3 == 0 ? Color{1, 1, 1, fade} : Color{1, 0.82f, 0.25f, fade};
        ctx.DrawRect(Rect{p.x - size, p.y - size, size * 2, size * 2}, c);
    }
}

}  // namespace Brackenholt
