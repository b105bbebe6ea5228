#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/ui/TextLayoutCache.h"

namespace Brackenholt {

class FontLibrary;
class FontFace;
class Outline;
class Text;
class RenderContext;
struct UiNode;

/// Draws laid-out UI elements through the render context: images (whole, 9-sliced,
/// filled), texts from the glyph atlases (uploaded when they grow), outlines, clipping.
class UiPainter {
public:
    explicit UiPainter(FontLibrary& fonts) : mFonts(fonts), mScreenTexts(fonts), mWorldTexts(fonts) {}
    void DrawScreen(RenderContext& ctx, const std::vector<UiNode>& nodes, float screenHeight);
    void DrawWorld(RenderContext& ctx, const std::vector<UiNode>& nodes);
    /// One text of a screen canvas (canvas units, y up); a render pass that runs before the
    /// screen canvases may draw texts of its own with it, sharing their glyph pages.
    void DrawScreenText(RenderContext& ctx, const Text& text, const Rect& bounds, float scale, float screenHeight,
                        const Outline* outline);
    /// Forgets the textures (the backend that held them is going away).
    void Reset() { mPages.clear(); }
    /// The kept layouts of the world-space texts (damage numbers) and of the screen's texts.
    const TextLayoutCache& WorldTexts() const { return mWorldTexts; }
    const TextLayoutCache& ScreenTexts() const { return mScreenTexts; }

private:
    struct PageTexture {
        TextureId Id = 0;
        std::uint32_t Version = 0;
    };
    TextureId GlyphTexture(RenderContext& ctx, FontFace& face, int page);

    FontLibrary& mFonts;
    // One each, so that each pass drops the entries of the texts it no longer draws.
    TextLayoutCache mScreenTexts;
    TextLayoutCache mWorldTexts;
    std::map<std::pair<const FontFace*, int>, PageTexture> mPages;
};

}  // namespace Brackenholt
