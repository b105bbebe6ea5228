/*
 * Stands in for a drawing backend by handing out texture ids and recording the draw calls of the
 * current frame, each with the clip in force when it was made. Beginning a frame empties the log
 * and lifts the clip.
 */
#include "platform/render/NullRenderBackend.h"

namespace Brackenholt {

TextureId NullRenderBackend::CreateTexture(int, int, const std::uint8_t*, TextureFilter) {
    ++mLiveTextures;
    return mNextTexture++;
}

void NullRenderBackend::DestroyTexture(TextureId texture) {
    // Id 0 means no texture, so it leaves the count alone.
    if (texture != 0 && mLiveTextures > 0) --mLiveTextures;
}

void NullRenderBackend::BeginFrame(Color clear) {
    mClear = clear;
    mCalls.clear();
    mClipped = false;
}

void NullRenderBackend::SetClip(const Rect* pixels) {
    mClipped = pixels != nullptr;
    if (pixels) mClip = *pixels;
}

void NullRenderBackend::DrawGeometry(TextureId texture, const RenderVertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    DrawCall call;
    call.Texture = texture;
    call.VertexCount = vertexCount;
    call.IndexCount = indexCount;
    call.Clipped = mClipped;
    // The last rectangle stays here after a clip is lifted, so it has meaning only when Clipped is
    // set.
    call.Clip = mClip;
    if (mKeepVertices) {
        call.Vertices.assign(vertices, vertices + vertexCount);
        call.Indices.assign(indices, indices + indexCount);
    }
    mCalls.push_back(std::move(call));
}

}  // namespace Brackenholt
