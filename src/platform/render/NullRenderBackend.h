#pragma once
#include <vector>

#include "platform/render/RenderBackend.h"

namespace Brackenholt {

/// The headless backend: draws nothing and logs each draw call of the frame (with its
/// vertices when asked), so tests can read order and batching.
class NullRenderBackend : public RenderBackend {
public:
    struct DrawCall {
        TextureId Texture = 0;
        int VertexCount = 0;
        int IndexCount = 0;
        bool Clipped = false;
        Rect Clip;
        std::vector<RenderVertex> Vertices;  // only while KeepVertices is on
        std::vector<int> Indices;
    };

    NullRenderBackend(int width = 1280, int height = 720) : mWidth(width), mHeight(height) {}

    /// Acts as a resized window would.
    void SetOutputSize(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
    void KeepVertices(bool keep) { mKeepVertices = keep; }
    /// The calls of the frame begun last.
    const std::vector<DrawCall>& Calls() const { return mCalls; }
    int LiveTextures() const override { return mLiveTextures; }
    Color LastClearColor() const { return mClear; }
    int PresentCount() const { return mPresents; }

    bool HasPixels() const override { return false; }
    int OutputWidth() const override { return mWidth; }
    int OutputHeight() const override { return mHeight; }
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) override;
    void UpdateTexture(TextureId, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(TextureId texture) override;
    void BeginFrame(Color clear) override;
    void SetClip(const Rect* pixels) override;
    void DrawGeometry(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    bool ReadPixels(Image&) override { return false; }
    void Present() override { ++mPresents; }
    void SetFullscreen(bool on) override { mFullscreen = on; }
    bool IsFullscreen() const override { return mFullscreen; }

private:
    int mWidth;
    int mHeight;
    bool mKeepVertices = false;
    bool mFullscreen = false;
    bool mClipped = false;
    Rect mClip;
    Color mClear;
    TextureId mNextTexture = 1;
    int mLiveTextures = 0;
    int mPresents = 0;
    std::vector<DrawCall> mCalls;
};

}  // namespace Brackenholt
