#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

class RenderContext;

/// Flat-coloured shapes in screen pixels for the run's cues; they share one untextured batch.
namespace CueShapes {
void Triangle(RenderContext& ctx, Vec2 a, Vec2 b, Vec2 c, Color color);
/// An arrow head pointing at `degrees` (counter-clockwise on screen), its tip `size` ahead of
/// `at`, outlined so that it reads on any ground.
void Arrow(RenderContext& ctx, Vec2 at, float degrees, float size, Color fill, Color outline);
void Ring(RenderContext& ctx, Vec2 centre, float radius, float thickness, Color color);
/// `top` at the rectangle's top edge fading to `bottom` at its bottom edge.
void VerticalGradient(RenderContext& ctx, const Rect& pixels, Color top, Color bottom);
}  // namespace CueShapes

}  // namespace Brackenholt
