#include "effects/GemGlint.h"

#include <cmath>

#include "pickups/Exp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderContext.h"

namespace Brackenholt {

float GemGlint::Strength(std::uint64_t key, double seconds) {
    // A multiplicative hash spreads neighbouring keys (gems made one after another) apart.
    std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    double offset = static_cast<double>(h >> 40) / static_cast<double>(1ull << 24) * PeriodSeconds;
    double t = std::fmod(seconds + offset, static_cast<double>(PeriodSeconds));
    if (t >= GlintSeconds) return 0;
    return static_cast<float>(std::sin(t / GlintSeconds * 3.14159265358979));
}

int GemGlint::Draw(RenderContext& ctx, const World& world, double seconds, bool reducedFlashing) {
    const CameraView& view = ctx.View();
    float pixel = ctx.ScreenHeight() / 270.0f;  // one art pixel of the 1080-line design
    float peak = reducedFlashing ? 0.45f : 0.95f;
    int drawn = 0;
    for (const Exp* gem : world.FindAll<Exp>()) {
        // Keyed by creation, not by address: the heap differs from run to run, the picture must not.
        float s = Strength(gem->Object().CreationSerial(), seconds);
        if (s <= 0.05f) continue;
        Vec3 p = gem->Object().Position();
        Vec2 at = view.WorldToScreen({p.x + 0.1f, p.y + 0.12f});
        if (at.x < -8 * pixel || at.y < -8 * pixel || at.x > ctx.ScreenWidth() + 8 * pixel ||
            at.y > ctx.ScreenHeight() + 8 * pixel)
            continue;
        float arm = pixel * (1.5f + 3.0f * s);
        Color c{1, 1, 0.9f, peak * s};
        ctx.DrawRect(Rect{at.x - arm, at.y - pixel * 0.5f, arm * 2, pixel}, c);
        ctx.DrawRect(Rect{at.x - pixel * 0.5f, at.y - arm, pixel, arm * 2}, c);
        ++drawn;
    }
    return drawn;
}

}  // namespace Brackenholt
