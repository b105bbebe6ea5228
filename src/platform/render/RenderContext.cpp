/*
 * Turns sprites, rectangles and raw triangles into screen-pixel vertices and gathers them in one
 * pending batch, so that consecutive draws with the same texture share a backend call. Sprite
 * draws look up the sheet's texture, work out its texture coordinates and place the corners
 * through Placement before EmitQuad appends them. The batch goes out when the texture or the clip
 * changes, when its texture is updated or destroyed, or on Flush. BeginFrame discards what is
 * pending, so a frame has to end with Flush.
 */
#include "platform/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderBackend.h"
#include "platform/render/Sprite.h"

namespace Brackenholt {

// A screen rectangle with its pivot, rotation and flips, ready to place local points.
struct RenderContext::Placement {
    float Left, Top, Width, Height;
    float PivotX, PivotY;  // absolute screen pixels
    float Cos, Sin;
    bool FlipX, FlipY;

    explicit Placement(const ScreenSprite& s)
        : Left(s.Pixels.x),
          Top(s.Pixels.y),
          Width(s.Pixels.w),
          Height(s.Pixels.h),
          PivotX(s.Pixels.x + s.Pivot.x * s.Pixels.w),
          PivotY(s.Pixels.y + s.Pivot.y * s.Pixels.h),
          Cos(std::cos(s.Rotation * kDegToRad)),
          Sin(std::sin(s.Rotation * kDegToRad)),
          FlipX(s.FlipX),
          FlipY(s.FlipY) {}

    // A point given in pixels from the rectangle's top-left, on the screen.
    void Place(float lx, float ly, float& sx, float& sy) const {
        // Flips mirror the point inside the rectangle before it is rotated, so the pivot stays
        // where it is: at width 40, lx 0 becomes 40.
        if (FlipX) lx = Width - lx;
        if (FlipY) ly = Height - ly;
        // At 90 degrees a point 10 pixels right of the pivot (dx 10, dy 0) ends 10 pixels above
        // it, since sy becomes PivotY - 10.
        float dx = Left + lx - PivotX, dy = Top + ly - PivotY;
        // Counter-clockwise as seen, with y pointing down.
        sx = PivotX + dx * Cos + dy * Sin;
        sy = PivotY - dx * Sin + dy * Cos;
    }
};

namespace {

struct SpriteUv {
    float U0, V0, U1, V1;
};

SpriteUv UvOf(const Sprite& s) {
    float w = s.Sheet ? static_cast<float>(s.Sheet->Width()) : 1,
          h = s.Sheet ? static_cast<float>(s.Sheet->Height()) : 1;
    return {s.PixelRect.x / w, s.PixelRect.y / h, (s.PixelRect.x + s.PixelRect.w) / w,
            (s.PixelRect.y + s.PixelRect.h) / h};
}

// Rectangles that do not meet get size 0 instead of a negative one: x 0..10 and 20..25 give x0 20,
// x1 10 and so width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

RenderContext::RenderContext(RenderBackend& backend) : mBackend(backend) {}

void RenderContext::BeginFrame(const CameraView& view, bool hasCamera) {
    mView = view;
    mHasCamera = hasCamera;
    mStats = FrameStats{};
    mClips.clear();
    mVertices.clear();
    mIndices.clear();
    mBatchTexture = 0;
}

// Keeps the batch's texture, so later draws with it go on in a new batch. Without indices nothing
// is sent or counted.
void RenderContext::Flush() {
    if (mIndices.empty()) {
        mVertices.clear();
        return;
    }
    mBackend.DrawGeometry(mBatchTexture, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                          static_cast<int>(mIndices.size()));
    ++mStats.DrawCalls;
    mStats.Triangles += static_cast<int>(mIndices.size() / 3);
    mVertices.clear();
    mIndices.clear();
}

void RenderContext::UseTexture(TextureId texture) {
    if (texture != mBatchTexture) {
        Flush();
        mBatchTexture = texture;
    }
}

// The pointer leads into mVertices, so the next append may make it invalid. Base 8 gives the
// triangles 8, 9, 10 and 10, 11, 8, which share the quad's diagonal.
RenderVertex* RenderContext::AppendQuad(TextureId texture) {
    UseTexture(texture);
    int base = static_cast<int>(mVertices.size());
    mVertices.resize(mVertices.size() + 4);
    const int quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    mIndices.insert(mIndices.end(), quad, quad + 6);
    ++mStats.SpritesDrawn;
    return &mVertices[static_cast<std::size_t>(base)];
}

// Corners are given in pixels from the placement's top-left. Empty pieces are dropped, which lets
// a slice with no border vanish. Sprites are counted by the callers, so the nine pieces of a
// sliced sprite count as one.
void RenderContext::EmitQuad(TextureId texture, const Placement& p, float x0, float y0, float x1, float y1, float u0,
                             float v0, float u1, float v1, Rgba8 c) {
    if (x1 <= x0 || y1 <= y0) return;
    // Must come before base is read, because a change of texture flushes and empties mVertices.
    UseTexture(texture);
    int base = static_cast<int>(mVertices.size());
    const float lx[4] = {x0, x1, x1, x0}, ly[4] = {y0, y0, y1, y1};
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        RenderVertex vert;
        p.Place(lx[i], ly[i], vert.X, vert.Y);
        vert.R = c.R;
        vert.G = c.G;
        vert.B = c.B;
        vert.A = c.A;
        vert.U = u[i];
        vert.V = v[i];
        mVertices.push_back(vert);
    }
    const int quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    mIndices.insert(mIndices.end(), quad, quad + 6);
}

void RenderContext::DrawSprite(const Sprite& sprite, const ScreenSprite& placement) {
    TextureId tex = SpriteTexture(sprite);
    SpriteUv uv = UvOf(sprite);
    Placement p(placement);
    EmitQuad(tex, p, 0, 0, p.Width, p.Height, uv.U0, uv.V0, uv.U1, uv.V1, ToRgba8(placement.Tint));
    ++mStats.SpritesDrawn;
}

void RenderContext::DrawSlicedSprite(const Sprite& sprite, const ScreenSprite& placement, float borderScale) {
    TextureId tex = SpriteTexture(sprite);
    SpriteUv uv = UvOf(sprite);
    Placement p(placement);
    const SpriteBorder& b = sprite.Border;
    float left = b.Left * borderScale, right = b.Right * borderScale;
    float top = b.Top * borderScale, bottom = b.Bottom * borderScale;
    // A rectangle smaller than its borders shrinks them in proportion rather than folding over.
    if (left + right > p.Width && left + right > 0) {
        // Borders of 10 and 30 in a width of 20 give k 0.5, hence 5 and 15; the middle column is
        // then empty and EmitQuad skips it.
        float k = p.Width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > p.Height && top + bottom > 0) {
        float k = p.Height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    float sw = sprite.Sheet ? static_cast<float>(sprite.Sheet->Width()) : 1;
    float sh = sprite.Sheet ? static_cast<float>(sprite.Sheet->Height()) : 1;
    float xs[4] = {0, left, p.Width - right, p.Width};
    float ys[4] = {0, top, p.Height - bottom, p.Height};
    // Upright slices meet on whole screen pixels: a software rasteriser leaves a one-pixel gap
    // where two quads share an edge that falls between pixels.
    if (placement.Rotation == 0 && !placement.FlipX && !placement.FlipY) {
        // Rounded as a screen position and then made relative again: Left 10.4 and x 8 give 18.4,
        // rounded to 18 and stored as 7.6.
        for (float& x : xs) x = std::round(p.Left + x) - p.Left;
        for (float& y : ys) y = std::round(p.Top + y) - p.Top;
    }
    // Taken from the unscaled border, so a scaled or shrunk border on the screen still shows the
    // whole border of the picture.
    const float us[4] = {uv.U0, uv.U0 + b.Left / sw, uv.U1 - b.Right / sw, uv.U1};
    const float vs[4] = {uv.V0, uv.V0 + b.Top / sh, uv.V1 - b.Bottom / sh, uv.V1};
    Rgba8 c = ToRgba8(placement.Tint);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EmitQuad(tex, p, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1], c);
    ++mStats.SpritesDrawn;
}

// Cuts the picture and the rectangle by the same fraction, so nothing is squeezed: 0.25 of a width
// of 80 shows 20 pixels with a quarter of the U span. The cut is made before Placement flips, so
// FlipX moves the shown part to the other side.
void RenderContext::DrawFilledSprite(const Sprite& sprite, const ScreenSprite& placement, float fillAmount,
                                     bool fromRight) {
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    TextureId tex = SpriteTexture(sprite);
    SpriteUv uv = UvOf(sprite);
    Placement p(placement);
    Rgba8 c = ToRgba8(placement.Tint);
    float du = (uv.U1 - uv.U0) * f;
    if (fromRight) EmitQuad(tex, p, p.Width * (1 - f), 0, p.Width, p.Height, uv.U1 - du, uv.V0, uv.U1, uv.V1, c);
    else EmitQuad(tex, p, 0, 0, p.Width * f, p.Height, uv.U0, uv.V0, uv.U0 + du, uv.V1, c);
    ++mStats.SpritesDrawn;
}

void RenderContext::DrawRect(const Rect& pixels, Color color) {
    ScreenSprite s;
    s.Pixels = pixels;
    Placement p(s);
    EmitQuad(0, p, 0, 0, pixels.w, pixels.h, 0, 0, 0, 0, ToRgba8(color));
}

void RenderContext::DrawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    UseTexture(texture);
    int base = static_cast<int>(mVertices.size());
    mVertices.insert(mVertices.end(), vertices, vertices + vertexCount);
    // Grown by resize, which keeps the vector's doubling (an exact reserve would reallocate
    // the whole batch for every quad).
    std::size_t at = mIndices.size();
    mIndices.resize(at + static_cast<std::size_t>(indexCount));
    int* out = mIndices.data() + at;
    // Indices count from the caller's first vertex and are shifted to where those vertices landed:
    // with base 12, index 2 becomes 14.
    for (int i = 0; i < indexCount; ++i) out[i] = base + indices[i];
}

TextureId RenderContext::CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) {
    return mBackend.CreateTexture(width, height, rgba, filter);
}

void RenderContext::UpdateTexture(TextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) {
    // Pending triangles may sample the old pixels; they are drawn first.
    if (texture == mBatchTexture) Flush();
    mBackend.UpdateTexture(texture, x, y, width, height, rgba);
}

// Pending triangles are drawn while the texture still exists, and the batch then falls back to 0
// so that it keeps no dead id.
void RenderContext::DestroyTexture(TextureId texture) {
    if (texture == mBatchTexture) {
        Flush();
        mBatchTexture = 0;
    }
    mBackend.DestroyTexture(texture);
}

// The id is kept on the sheet, so sprites of one sheet share a texture and can share a batch. When
// the backend draws pixels, a sheet that has none stays at 0 and is tried again on the next call.
TextureId RenderContext::SpriteTexture(const Sprite& sprite) {
    SpriteSheet* sheet = sprite.Sheet.get();
    if (!sheet) return 0;
    if (sheet->Texture() == 0) {
        if (!mBackend.HasPixels()) {
            sheet->SetTexture(mBackend.CreateTexture(sheet->Width(), sheet->Height(), nullptr, TextureFilter::Nearest));
        } else if (const Image* pixels = sheet->Pixels()) {
            sheet->SetTexture(
                mBackend.CreateTexture(pixels->Width(), pixels->Height(), pixels->Pixels(), TextureFilter::Nearest));
        }
    }
    return sheet->Texture();
}

// Pending triangles belong to the old clip and go out first. Intersecting with the top entry is
// enough, as that one is already cut to those below it.
void RenderContext::PushClip(const Rect& pixels) {
    Flush();
    Rect clip = mClips.empty() ? pixels : Intersect(mClips.back(), pixels);
    mClips.push_back(clip);
    mBackend.SetClip(&clip);
}

void RenderContext::PopClip() {
    if (mClips.empty()) return;
    Flush();
    mClips.pop_back();
    mBackend.SetClip(mClips.empty() ? nullptr : &mClips.back());
}

}  // namespace Brackenholt
