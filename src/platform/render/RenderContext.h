#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraView.h"
#include "platform/render/RenderTypes.h"

namespace Brackenholt {

class RenderBackend;
class Sprite;

/// How a sprite is placed on the screen.
struct ScreenSprite {
    /// Top-left corner and size in screen pixels (y down).
    Rect Pixels;
    Color Tint = Color::White();
    /// Degrees, counter-clockwise as seen on the screen, about the pivot.
    float Rotation = 0;
    /// Within Pixels, normalised, (0, 0) at the top-left.
    Vec2 Pivot{0.5f, 0.5f};
    bool FlipX = false;
    bool FlipY = false;
};

/// What render passes draw with: sprites and triangles in screen pixels, batched into one
/// backend call per run of one texture and clip; textures from pixels; clip rectangles;
/// the main camera's world-to-screen transform. The world sprites are drawn through it too.
class RenderContext {
public:
    explicit RenderContext(RenderBackend& backend);

    float ScreenWidth() const { return mView.ScreenWidth; }
    float ScreenHeight() const { return mView.ScreenHeight; }
    /// The main camera's view this frame (a default view of the screen when there is none).
    const CameraView& View() const { return mView; }
    bool HasCamera() const { return mHasCamera; }
    Vec2 WorldToScreen(Vec2 world) const { return mView.WorldToScreen(world); }
    Vec2 ScreenToWorld(Vec2 screen) const { return mView.ScreenToWorld(screen); }

    void DrawSprite(const Sprite& sprite, const ScreenSprite& placement);
    /// 9-sliced by the sprite's border; `borderScale` screen pixels per sprite pixel of border.
    void DrawSlicedSprite(const Sprite& sprite, const ScreenSprite& placement, float borderScale = 1);
    /// Horizontally filled: the left part (or right part) of `fillAmount` in 0..1 is shown.
    void DrawFilledSprite(const Sprite& sprite, const ScreenSprite& placement, float fillAmount,
                          bool fromRight = false);
    void DrawRect(const Rect& pixels, Color color);
    /// Triangles of a texture made with CreateTexture (0: colour only).
    void DrawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount);

    /// A texture from RGBA rows (top row first), e.g. a glyph atlas; kept until destroyed.
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba,
                            TextureFilter filter = TextureFilter::Nearest);
    void UpdateTexture(TextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba);
    void DestroyTexture(TextureId texture);
    /// The texture of the sprite's sheet, made on first use; 0 when it has none.
    TextureId SpriteTexture(const Sprite& sprite);

    /// Limits drawing to the rectangle (within the one pushed before) until popped.
    void PushClip(const Rect& pixels);
    void PopClip();

    /// Draw calls, sprites and triangles of this frame so far.
    const FrameStats& Stats() const { return mStats; }

    // Used by the renderer.
    void BeginFrame(const CameraView& view, bool hasCamera);
    /// Sends the pending batch to the backend.
    void Flush();
    /// Four vertices for one quad of the texture (corners in order round the quad); fill them
    /// before the next call. Counts one sprite.
    RenderVertex* AppendQuad(TextureId texture);
    RenderBackend& Backend() { return mBackend; }

private:
    struct Placement;
    void EmitQuad(TextureId texture, const Placement& p, float x0, float y0, float x1, float y1, float u0, float v0,
                  float u1, float v1, Rgba8 color);
    /// Starts a new batch when the texture changes.
    void UseTexture(TextureId texture);

    RenderBackend& mBackend;
    CameraView mView;
    bool mHasCamera = false;
    TextureId mBatchTexture = 0;
    std::vector<RenderVertex> mVertices;
    std::vector<int> mIndices;
    std::vector<Rect> mClips;
    FrameStats mStats;
};

}  // namespace Brackenholt
