#pragma once
#include <cstdint>

namespace Brackenholt {

class RenderContext;
class World;

/// The sparkle of experience gems lying in view: each gem glints once a period, at a moment
/// of its own, so that a field of them twinkles rather than blinks together.
class GemGlint {
public:
    static constexpr float PeriodSeconds = 2.4f;
    static constexpr float GlintSeconds = 0.36f;

    /// 0 outside the gem's glint, rising to 1 and back within it. `key` tells gems apart.
    static float Strength(std::uint64_t key, double seconds);
    /// Draws the glints of the gems in view; returns how many it drew.
    static int Draw(RenderContext& ctx, const World& world, double seconds, bool reducedFlashing);
};

}  // namespace Brackenholt
