#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace Brackenholt {

/// A texture made by the renderer's backend; 0 stands for none (triangles drawn in colour only).
using TextureId = std::uint32_t;

/// One vertex of textured triangles, in screen pixels with y down. Its layout matches SDL's
/// vertex, so batches reach SDL_RenderGeometry without a copy.
struct RenderVertex {
    float X = 0, Y = 0;
    std::uint8_t R = 255, G = 255, B = 255, A = 255;
    float U = 0, V = 0;
};

/// How a texture is sampled when scaled: nearest keeps pixel art crisp.
enum class TextureFilter { Nearest, Linear };

/// What one frame drew (or, for the null backend, would have drawn).
struct FrameStats {
    int DrawCalls = 0;
    int SpritesDrawn = 0;
    int Triangles = 0;
};

/// Sums of FrameStats over a whole process: 64 bits, since a game left running for half a day
/// draws more than two thousand million triangles.
struct FrameTotals {
    std::int64_t DrawCalls = 0;
    std::int64_t SpritesDrawn = 0;
    std::int64_t Triangles = 0;
};

/// An 8-bit RGBA colour.
struct Rgba8 {
    std::uint8_t R = 255, G = 255, B = 255, A = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

/// A colour of floats in [0, 1] to 8 bits per channel, clamped.
inline Rgba8 ToRgba8(const Color& c) {
    auto ch = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    };
    return Rgba8{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace Brackenholt
