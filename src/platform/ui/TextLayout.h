#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Brackenholt {

class FontLibrary;
class FontFace;
class Text;

/// One glyph placed for drawing: where it comes from in its face's atlas page (pixels)
/// and where it goes, in canvas units with y up.
struct GlyphQuad {
    FontFace* Face = nullptr;
    int Page = 0;
    Rect Source{};
    Rect Target{};
    Color Tint{};
    /// Whether Tint is the glyph's own colour (a colour tag), drawn in place of the text's;
    /// otherwise Tint is white and the text's colour is drawn.
    bool OwnTint = false;
    /// Source in the page's texture coordinates (0..1), so drawing divides nothing.
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> Quads;
    /// With an outline asked for: each glyph's outline image, one quad a glyph, drawn under Quads.
    std::vector<GlyphQuad> OutlineQuads;
    int Lines = 0;
    /// The size the text takes, in canvas units.
    Vec2 Size{};
    /// The rectangle the quads and their outlines cover (empty when there are none), so a text can be culled whole.
    Rect Ink{};
};

/// Lays a text out in its rectangle: rich-text runs, line breaks, wrapping at the width
/// (between words for spaced scripts, anywhere in CJK), and the text's alignment. The
/// font is rasterised at FontSize × scale pixels, so it stays crisp at any screen size.
/// A non-zero `outline` (canvas units each way, as an Outline's EffectDistance) adds the
/// glyphs' outline quads.
TextLayoutResult LayoutText(FontLibrary& fonts, const Text& text, const Rect& rect, float scale, Vec2 outline = {});

}  // namespace Brackenholt
