#pragma once
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

namespace Brackenholt {

/// Where the renderer's batches go: an SDL renderer (window or offscreen surface) or the
/// null backend that only counts. Sizes and coordinates are output pixels, y down.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Whether drawing makes pixels (false for the null backend).
    virtual bool HasPixels() const = 0;
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;

    /// A texture from RGBA rows (top row first); `rgba` may be null for a cleared one.
    virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) = 0;
    /// Replaces a rectangle of a texture's pixels.
    virtual void UpdateTexture(TextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    /// Textures created and not destroyed yet: what a long run must not grow.
    virtual int LiveTextures() const = 0;

    /// Starts a frame cleared to the colour.
    virtual void BeginFrame(Color clear) = 0;
    /// Limits drawing to the pixel rectangle; null lifts the limit.
    virtual void SetClip(const Rect* pixels) = 0;
    /// One draw call: triangles of `indices` into `vertices` with the texture (0: colour only).
    virtual void DrawGeometry(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                              int indexCount) = 0;
    /// The frame drawn so far, before it is presented; false when the backend has no pixels.
    virtual bool ReadPixels(Image& out) = 0;
    virtual void Present() = 0;

    virtual void SetFullscreen(bool /*on*/) {}
    virtual bool IsFullscreen() const { return false; }
};

}  // namespace Brackenholt
