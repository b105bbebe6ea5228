/*
 * Turns a text's string into positioned glyph quads. LayoutText picks the font faces for the pixel
 * size and splits the string into styled runs, BreakIntoLines measures those into lines, and
 * QuadOf and InkOf place the glyphs and bound them. Measuring works in font pixels with y down
 * from the rectangle's top, while the finished quads are in canvas units with y up, so `scale` is
 * multiplied in first and divided out at the end.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Localization.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace Brackenholt {

namespace {

struct Placed {
    std::uint32_t Codepoint;
    FontFace* Face;
    const Glyph* G;
    Color Tint;
    bool OwnTint;
    float X;  // pixels from the line's start
};

struct Line {
    std::vector<Placed> Glyphs;
    float Width = 0;
};

// 0x3000 is the ideographic space. A no-break space (0xA0) is not listed, so it counts as a word
// character and holds its neighbours together.
bool IsSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }
// Latin-like letters stay together when wrapping; CJK may break between any two glyphs.
bool IsWordChar(std::uint32_t cp) { return cp < 0x2E80 && !IsSpace(cp) && cp != '\n'; }

// Needs a glyph in `line`, or size() - 1 wraps around; the caller asks for two, so the finished
// line keeps at least one. That line goes to `lines`, and `line` becomes the remainder.
void Wrap(Line& line, std::vector<Line>& lines) {
    // Break after the last space, or before the last run of word characters.
    std::size_t cut = line.Glyphs.size() - 1;
    std::size_t k = cut;
    while (k > 0 && IsWordChar(line.Glyphs[k].Codepoint) && IsWordChar(line.Glyphs[k - 1].Codepoint)) --k;
    // k is 0 when one word fills the whole line; the cut then stays before the last glyph and
    // splits the word.
    if (k > 0) cut = k;
    Line next;
    std::size_t start = cut;
    while (start < line.Glyphs.size() && IsSpace(line.Glyphs[start].Codepoint)) ++start;
    // With 10-pixel glyphs and a 75-pixel limit, "hello wo" overflows at 80: the cut is 6, the w
    // moves from X 60 to 0, and the next line starts out 20 wide. The space before the cut stays
    // on the finished line and counts in its width of 60.
    float shift = start < line.Glyphs.size() ? line.Glyphs[start].X : 0;
    for (std::size_t i = start; i < line.Glyphs.size(); ++i) {
        Placed p = line.Glyphs[i];
        p.X -= shift;
        next.Glyphs.push_back(p);
    }
    line.Glyphs.resize(cut);
    line.Width = line.Glyphs.empty() ? 0 : line.Glyphs.back().X + static_cast<float>(line.Glyphs.back().G->Advance);
    next.Width = next.Glyphs.empty() ? 0 : next.Glyphs.back().X + static_cast<float>(next.Glyphs.back().G->Advance);
    lines.push_back(std::move(line));
    line = std::move(next);
}

// The runs' glyphs in lines: at the text's line breaks, and wrapped at `maxWidth` pixels (0: never).
std::vector<Line> BreakIntoLines(const std::vector<TextRun>& runs, FontFace* regular, FontFace* bold, float maxWidth) {
    std::vector<Line> lines;
    Line line;
    for (const TextRun& run : runs) {
        FontFace* face = run.Bold ? bold : regular;
        Color tint = run.Tint ? *run.Tint : Color{1, 1, 1, 1};
        for (std::size_t i = 0; i < run.Text.size();) {
            std::uint32_t cp = NextCodepoint(run.Text, i);
            if (cp == '\n') {
                lines.push_back(std::move(line));
                // Moving a Line leaves its Width as it was, so without this reset the next glyph
                // would start at the old line's end.
                line = Line{};
                continue;
            }
            if (cp == '\r') continue;
            const Glyph& g = face->GetGlyph(cp);
            // Keeps the glyph's address while later glyphs are still being fetched, so the face
            // must not move it before the quads are made.
            line.Glyphs.push_back(Placed{cp, face, &g, tint, run.Tint.has_value(), line.Width});
            line.Width += static_cast<float>(g.Advance);
            if (maxWidth > 0 && line.Width > maxWidth && line.Glyphs.size() > 1) Wrap(line, lines);
        }
    }
    // Pushed even when empty, so there is at least one line and a trailing line break adds an
    // empty one.
    lines.push_back(std::move(line));
    return lines;
}

// Where a block of `size` pixels starts in `room` pixels: at the start (0), centred (1) or at the end (2).
float Aligned(int place, float room, float size) {
    if (place == 0) return 0;
    // A block of 60 in a room of 100 starts at 20; one larger than the room starts below 0 and
    // sticks out evenly on both sides.
    if (place == 1) return (room - size) * 0.5f;
    return room - size;
}

GlyphQuad QuadOf(const Placed& p, float left, float lineTop, const Rect& rect, float scale) {
    GlyphQuad q;
    q.Face = p.Face;
    q.Page = p.G->Page;
    q.Source = Rect{static_cast<float>(p.G->X), static_cast<float>(p.G->Y), static_cast<float>(p.G->W),
                    static_cast<float>(p.G->H)};
    // Snap the glyph's box to whole pixels so that pixel fonts stay sharp; its bitmap lies at
    // whole pixels within it.
    float px = std::round(left + p.X) + static_cast<float>(p.G->OffsetX);
    float py = std::round(lineTop) + static_cast<float>(p.G->OffsetY);
    // Flips y: with a rectangle 100 high at y 0, scale 2, py 10 and a glyph 20 high, the bottom is
    // 100 - 30 / 2 = 85 and the top 95.
    q.Target = Rect{rect.x + px / scale, rect.y + rect.h - (py + static_cast<float>(p.G->H)) / scale,
                    static_cast<float>(p.G->W) / scale, static_cast<float>(p.G->H) / scale};
    q.Tint = p.Tint;
    q.OwnTint = p.OwnTint;
    const Image& pagePixels = p.Face->PagePixels(q.Page);
    float pw = static_cast<float>(pagePixels.Width()), ph = static_cast<float>(pagePixels.Height());
    q.U0 = q.Source.x / pw;
    q.V0 = q.Source.y / ph;
    q.U1 = (q.Source.x + q.Source.w) / pw;
    q.V1 = (q.Source.y + q.Source.h) / ph;
    return q;
}

// The rectangle the quads cover; empty without quads.
Rect InkOf(const std::vector<GlyphQuad>& quads) {
    if (quads.empty()) return Rect{};
    float x0 = quads[0].Target.x, y0 = quads[0].Target.y;
    float x1 = x0 + quads[0].Target.w, y1 = y0 + quads[0].Target.h;
    for (const GlyphQuad& q : quads) {
        x0 = std::min(x0, q.Target.x);
        y0 = std::min(y0, q.Target.y);
        x1 = std::max(x1, q.Target.x + q.Target.w);
        y1 = std::max(y1, q.Target.y + q.Target.h);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TextLayoutResult LayoutText(FontLibrary& fonts, const Text& text, const Rect& rect, float scale) {
    TextLayoutResult result;
    int pixelSize = std::max(4, static_cast<int>(std::lround(static_cast<float>(text.FontSize) * scale)));
    FontFace* regular = fonts.Face(text.Font, pixelSize, text.Bold);
    if (!regular) return result;
    FontFace* bold = fonts.Face(text.Font, pixelSize, true);

    const std::string& shown = Localization::ForDrawing(text.Value);
    std::vector<TextRun> runs = text.RichText ? ParseRichText(shown) : std::vector<TextRun>{TextRun{shown, false, {}}};
    std::vector<Line> lines = BreakIntoLines(runs, regular, bold, text.Wrap ? rect.w * scale : 0);

    float lineHeight = static_cast<float>(regular->LineHeight()) * text.LineSpacing;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Pixels from the rectangle's top down to the block's top.
    float top = Aligned(text.Alignment / 3, rect.h * scale, blockHeight);
    float widest = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        widest = std::max(widest, l.Width);
        // Alignment 5 is middle-right: 5 / 3 = 1 centres the block vertically and 5 % 3 = 2 puts
        // each line at the right.
        float left = Aligned(text.Alignment % 3, rect.w * scale, l.Width);
        float lineTop = top + lineHeight * static_cast<float>(li);
        for (const Placed& p : l.Glyphs)
            if (p.G->W != 0 && p.G->H != 0) result.Quads.push_back(QuadOf(p, left, lineTop, rect, scale));
    }
    result.Ink = InkOf(result.Quads);
    result.Lines = static_cast<int>(lines.size());
    result.Size = {widest / scale, blockHeight / scale};
    return result;
}

}  // namespace Brackenholt
