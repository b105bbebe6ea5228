/*
 * Draws laid-out UI nodes in list order, so later nodes cover earlier ones. DrawScreen handles
 * canvases measured in screen units and DrawWorld those standing in the world; both turn
 * rectangles into pixels through a ScreenMap and share DrawImage and DrawGlyphs. Text goes through
 * a layout cache first and GlyphTexture afterwards, since laying out can add glyphs to a page that
 * must then be uploaded. Each pass has its own cache and closes it with EndFrame after its last
 * node.
 */
#include "platform/ui/UiPainter.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {

namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Maps a rectangle of some y-up frame to screen pixels (y down).
struct ScreenMap {
    enum { Canvas, World } Mode = Canvas;
    float Scale = 1;          // Canvas: pixels per canvas unit
    float ScreenHeight = 0;   // Canvas
    const RenderContext* Ctx = nullptr;  // World

    Rect ToPixels(const Rect& r) const {
        // The top edge becomes the pixel y: on a screen 1080 high at scale 2, a rectangle at y 100
        // and 50 high starts at 1080 - 300 = 780 and is 100 high.
        if (Mode == Canvas) return {r.x * Scale, ScreenHeight - (r.y + r.h) * Scale, r.w * Scale, r.h * Scale};
        Vec2 tl = Ctx->WorldToScreen({r.x, r.y + r.h});
        Vec2 br = Ctx->WorldToScreen({r.x + r.w, r.y});
        return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    }
};

// `px` is already in screen pixels; `pixelsPerUnit` is needed only to size a sliced border. A
// fully transparent tint draws nothing.
void DrawImage(RenderContext& ctx, const UiImage& image, const Rect& px, float pixelsPerUnit, Color tint) {
    if (tint.a <= 0) return;
    const Sprite* sprite = image.SpriteAsset.get();
    ScreenSprite place;
    place.Pixels = px;
    place.Tint = tint;
    if (!sprite) {
        // Without a sprite the bar is cut by its width: a FillAmount of 0.25 leaves 50 of 200
        // pixels, from the left.
        if (image.Type == UiImage::Filled) place.Pixels.w *= Clamp01(image.FillAmount);
        ctx.DrawRect(place.Pixels, tint);
        return;
    }
    // A sliced image whose sprite has no border falls through to the plain drawing below.
    if (image.Type == UiImage::Sliced && !sprite->Border.IsZero()) {
        ctx.DrawSlicedSprite(*sprite, place, image.BorderScale * pixelsPerUnit);
    } else if (image.Type == UiImage::Filled) {
        ctx.DrawFilledSprite(*sprite, place, image.FillAmount);
    } else {
        if (image.PreserveAspect && sprite->PixelRect.h > 0) {
            float aspect = sprite->PixelRect.w / sprite->PixelRect.h;
            float w = px.w, h = px.h;
            // Fits the sprite inside the rectangle and centres it. A 2:1 sprite in 300 x 100 has 3
            // > 2, so the width becomes 200 and the picture moves 50 to the right.
            if (w / h > aspect) w = h * aspect;
            else h = w / aspect;
            place.Pixels = Rect{px.x + (px.w - w) * 0.5f, px.y + (px.h - h) * 0.5f, w, h};
        }
        ctx.DrawSprite(*sprite, place);
    }
}

// The outline fades with its text.
Color OutlineColor(const Outline& outline, const Text& text) {
    Color c = outline.EffectColor;
    c.a *= text.Tint.a;
    return c;
}

// White for an object without a button, which leaves the image's tint unchanged when multiplied.
Color StateTint(const GameObject& o) {
    const auto* button = o.GetComponent<Button>();
    return button ? button->StateColor() : Color{1, 1, 1, 1};
}

}  // namespace

// Keeps one texture for each face and page, created on first use; an Id of 0 marks one not made
// yet. Later calls upload the whole page again only when its version has moved on, so this must
// run after the layout that may have added glyphs. The key holds the face's address, so a face has
// to stay in place while its textures are in use.
TextureId UiPainter::GlyphTexture(RenderContext& ctx, FontFace& face, int page) {
    PageTexture& t = mPages[{&face, page}];
    const Image& pixels = face.PagePixels(page);
    if (t.Id == 0) {
        t.Id = ctx.CreateTexture(pixels.Width(), pixels.Height(), pixels.Pixels(), TextureFilter::Nearest);
        t.Version = face.PageVersion(page);
    } else if (t.Version != face.PageVersion(page)) {
        ctx.UpdateTexture(t.Id, 0, 0, pixels.Width(), pixels.Height(), pixels.Pixels());
        t.Version = face.PageVersion(page);
    }
    return t.Id;
}

namespace {

// Draws the glyphs of a text laid out in a local frame (canvas units, y up) that `toFrame`
// scales and moves into the map's frame; `untinted` ignores the glyphs' own colours (shadows).
template <class ToFrame>
void DrawGlyphs(RenderContext& ctx, UiPainter& painter, const std::vector<GlyphQuad>& quads, const ScreenMap& map,
                const ToFrame& toFrame, Color tint, bool untinted,
                TextureId (UiPainter::*texture)(RenderContext&, FontFace&, int)) {
    const FontFace* lastFace = nullptr;
    int lastPage = -1;
    TextureId id = 0;
    for (const GlyphQuad& q : quads) {
        // A colour tag names the colour to draw, whatever the text's own; its alpha still fades with the text.
        const bool own = q.OwnTint && !untinted;
        Color c = own ? q.Tint : Color{1, 1, 1, 1};
        // A tagged glyph with alpha 1 in a text faded to 0.5 is drawn at 0.5. Shadows pass
        // `untinted` and take `tint` alone, so a coloured word still gets the outline's colour.
        Color color = own ? Color{c.r, c.g, c.b, tint.a * c.a} : tint;
        Rect px = map.ToPixels(toFrame(q.Target));
        // Neighbouring glyphs nearly always share a page.
        if (q.Face != lastFace || q.Page != lastPage) {
            id = (painter.*texture)(ctx, *q.Face, q.Page);
            lastFace = q.Face;
            lastPage = q.Page;
        }
        Rgba8 rgba = ToRgba8(color);
        // Corners run from the top-left round by the right; V0 belongs to the top edge, as both
        // the screen and the page count y downward.
        RenderVertex v[4] = {{px.x, px.y, rgba.R, rgba.G, rgba.B, rgba.A, q.U0, q.V0},
                             {px.x + px.w, px.y, rgba.R, rgba.G, rgba.B, rgba.A, q.U1, q.V0},
                             {px.x + px.w, px.y + px.h, rgba.R, rgba.G, rgba.B, rgba.A, q.U1, q.V1},
                             {px.x, px.y + px.h, rgba.R, rgba.G, rgba.B, rgba.A, q.U0, q.V1}};
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        ctx.DrawTriangles(id, v, 4, kIndices, 6);
    }
}

}  // namespace

void UiPainter::DrawScreen(RenderContext& ctx, const std::vector<UiNode>& nodes, float screenHeight) {
    for (const UiNode& node : nodes) {
        // Checked before node.Object is used, because that is a plain pointer and may outlive its
        // object.
        if (!node.Handle.Get()) continue;  // destroyed, or removed since the layout
        const GameObject& o = *node.Object;
        ScreenMap map;
        map.Scale = node.Scale;
        map.ScreenHeight = screenHeight;
        // Paired with PopClip at the end of the loop body; an early exit added in between would
        // leave the clip in force for later nodes.
        if (node.Clipped) ctx.PushClip(map.ToPixels(node.Clip));
        Rect px = map.ToPixels(node.Bounds);
        const auto* outline = o.GetComponent<Outline>();
        if (const auto* image = o.GetComponent<UiImage>()) {
            Color tint = Multiply(image->Tint, StateTint(o));
            if (outline) {
                Color oc = outline->EffectColor;
                oc.a *= tint.a;
                Vec2 d = outline->EffectDistance * node.Scale;
                // Four copies shifted diagonally go under the image and show as its outline. The
                // distance is in canvas units, so 2 at scale 1.5 shifts each copy by 3 pixels.
                for (Vec2 off : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}})
                    DrawImage(ctx, *image, Rect{px.x + off.x, px.y + off.y, px.w, px.h}, node.Scale, oc);
            }
            DrawImage(ctx, *image, px, node.Scale, tint);
        }
        if (const auto* text = o.GetComponent<Text>()) DrawScreenText(ctx, *text, node.Bounds, node.Scale, screenHeight, outline);
        if (node.Clipped) ctx.PopClip();
    }
    mScreenTexts.EndFrame();
}

void UiPainter::DrawScreenText(RenderContext& ctx, const Text& text, const Rect& bounds, float scale,
                               float screenHeight, const Outline* outline) {
    ScreenMap map;
    map.Scale = scale;
    map.ScreenHeight = screenHeight;
    // The reference is good only until the cache's next Get or EndFrame, so both draws below
    // finish before another text is asked for.
    const TextLayoutResult& laid = mScreenTexts.Get(text, bounds, scale, outline ? outline->EffectDistance : Vec2{});
    auto same = [](const Rect& r) { return r; };
    if (outline) DrawGlyphs(ctx, *this, laid.OutlineQuads, map, same, OutlineColor(*outline, text), true, &UiPainter::GlyphTexture);
    DrawGlyphs(ctx, *this, laid.Quads, map, same, text.Tint, false, &UiPainter::GlyphTexture);
}

void UiPainter::DrawWorld(RenderContext& ctx, const std::vector<UiNode>& nodes) {
    ScreenMap map;
    map.Mode = ScreenMap::World;
    map.Ctx = &ctx;
    float ppu = ctx.View().PixelsPerUnit;
    for (const UiNode& node : nodes) {
        if (!node.Handle.Get()) continue;  // destroyed, or removed since the layout
        const GameObject& o = *node.Object;
        const auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        Rect px = map.ToPixels(node.Bounds);
        if (const auto* image = o.GetComponent<UiImage>()) DrawImage(ctx, *image, px, node.Scale * ppu, image->Tint);
        if (const auto* text = o.GetComponent<Text>()) {
            // Rasterise at the canvas's own size and scale the glyphs geometrically, so that a
            // growing number does not make a font face for every size it passes through.
            float base = node.Root->WorldUnitsPerUnit;
            // The layout uses a rectangle at the origin with the element's own size, not
            // node.Bounds. The rectangle is part of the cache key, so a text that moves or grows
            // in the world keeps its layout.
            Rect local{0, 0, rt->SizeDelta.x, rt->SizeDelta.y};
            const auto* outline = o.GetComponent<Outline>();
            const TextLayoutResult& laid =
                mWorldTexts.Get(*text, local, base * ppu, outline ? outline->EffectDistance : Vec2{});
            Rect bounds = node.Bounds;
            // Puts the local layout into the world at the node's current scale. With base 0.01,
            // 100 pixels per world unit and a node scale of 0.02, a size 32 font is rasterised at
            // 32 pixels and drawn twice as large.
            auto toWorld = [bounds, s = node.Scale](const Rect& r) {
                return Rect{bounds.x + r.x * s, bounds.y + r.y * s, r.w * s, r.h * s};
            };
            if (laid.Quads.empty()) continue;
            // Most damage numbers of a big fight stand out of view: cull the whole text at once.
            Rect inkPx = map.ToPixels(toWorld(laid.Ink));
            // A mapping that mirrors an axis gives a negative size; the test below needs the
            // smaller edge first, so x 300 with width -50 becomes x 250 with width 50.
            if (inkPx.w < 0) inkPx = Rect{inkPx.x + inkPx.w, inkPx.y, -inkPx.w, inkPx.h};
            if (inkPx.h < 0) inkPx = Rect{inkPx.x, inkPx.y + inkPx.h, inkPx.w, -inkPx.h};
            const CameraView& view = ctx.View();
            // The layout was fetched before this test, so a text out of view stays in the cache
            // and needs no new layout when it comes back.
            if (inkPx.x > view.ScreenWidth || inkPx.x + inkPx.w < 0 || inkPx.y > view.ScreenHeight ||
                inkPx.y + inkPx.h < 0)
                continue;
            if (outline)
                DrawGlyphs(ctx, *this, laid.OutlineQuads, map, toWorld, OutlineColor(*outline, *text), true,
                           &UiPainter::GlyphTexture);
            DrawGlyphs(ctx, *this, laid.Quads, map, toWorld, text->Tint, false, &UiPainter::GlyphTexture);
        }
    }
    // Closes only the world texts' cache. With one cache for both passes, each EndFrame would drop
    // the texts of the other.
    mWorldTexts.EndFrame();
}

}  // namespace Brackenholt
