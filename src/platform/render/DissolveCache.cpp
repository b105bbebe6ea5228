/*
 * Builds dissolved copies of sprites by comparing noise with a quantised fade, and keeps them by
 * sprite, fade step and edge colour. Get returns a stored picture or makes one, asks Place for
 * room on a page texture and uploads the pixels there; if no page can be created, the frame keeps
 * its pixels and Texture stays 0. Places are not freed singly, so Clear drops all entries and
 * pages together. A Frame pointer from Get is valid until then.
 */
#include "platform/render/DissolveCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/RenderBackend.h"
#include "platform/render/Sprite.h"

namespace Brackenholt {

namespace {

float Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// The curve is flat at 0 and 1, so neighbouring noise cells join without a crease; 0.25 gives
// about 0.156.
float Smooth(float t) { return t * t * (3 - 2 * t); }

std::uint32_t Pack(Rgba8 c) {
    return (std::uint32_t(c.R) << 24) | (std::uint32_t(c.G) << 16) | (std::uint32_t(c.B) << 8) | c.A;
}

}  // namespace

std::size_t DissolveCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.SpritePtr);
    h ^= (static_cast<std::size_t>(k.Step) + 0x9e3779b9u + (h << 6) + (h >> 2));
    h ^= (static_cast<std::size_t>(k.Edge) + 0x9e3779b9u + (h << 6) + (h >> 2));
    return h;
}

DissolveCache::DissolveCache(RenderBackend& backend) : mBackend(backend) {}

DissolveCache::~DissolveCache() { Clear(); }

int DissolveCache::Step(float fade) {
    // Written as a negation so that NaN also gives step 0.
    if (!(fade > 0)) return 0;
    if (fade >= 1) return kFadeSteps;
    // A fade of 0.5 gives step 16, and 0.01 rounds down to step 0.
    return std::clamp(static_cast<int>(std::lround(fade * kFadeSteps)), 0, kFadeSteps);
}

float DissolveCache::Noise(int x, int y) {
    // Blotches of a few pixels with a little fine grain, so the sprite breaks up in flakes.
    constexpr float kCell = 3;
    float fx = static_cast<float>(x) / kCell, fy = static_cast<float>(y) / kCell;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = Smooth(fx - static_cast<float>(ix)), ty = Smooth(fy - static_cast<float>(iy));
    // Blends the hashes of the cell's four corners, first along x, then along y.
    float top = Hash(ix, iy) + (Hash(ix + 1, iy) - Hash(ix, iy)) * tx;
    float bottom = Hash(ix, iy + 1) + (Hash(ix + 1, iy + 1) - Hash(ix, iy + 1)) * tx;
    float v = 0.8f * (top + (bottom - top) * ty) + 0.2f * Hash(x + 7919, y + 104729);
    return std::min(v, 0.99999f);
}

bool DissolveCache::Place(int w, int h, int& page, int& x, int& y) {
    int pw = w + 1, ph = h + 1;  // a pixel of gap so neighbours never bleed in
    for (std::size_t i = 0; i < mPages.size(); ++i) {
        Page& p = mPages[i];
        // A picture too wide for the rest of the shelf starts a new one below the tallest picture
        // so far. On a page 1024 wide, sprites of 100 take 101 each, so ten fit and the eleventh
        // moves down.
        if (p.CursorX + pw > p.Width) {
            p.ShelfY += p.ShelfHeight;
            p.CursorX = 0;
            p.ShelfHeight = 0;
        }
        if (p.CursorX + pw <= p.Width && p.ShelfY + ph <= p.Height) {
            page = static_cast<int>(i);
            x = p.CursorX;
            y = p.ShelfY;
            p.CursorX += pw;
            p.ShelfHeight = std::max(p.ShelfHeight, ph);
            return true;
        }
    }
    Page p;
    // A sprite larger than a normal page gets a page of its own size: 2000 pixels wide makes it
    // 2001.
    p.Width = std::max(kPageSize, pw);
    p.Height = std::max(kPageSize, ph);
    p.Texture = mBackend.CreateTexture(p.Width, p.Height, nullptr, TextureFilter::Nearest);
    if (p.Texture == 0) return false;
    mPages.push_back(p);
    page = static_cast<int>(mPages.size()) - 1;
    x = 0;
    y = 0;
    mPages.back().CursorX = pw;
    mPages.back().ShelfHeight = ph;
    return true;
}

const DissolveCache::Frame* DissolveCache::Get(const std::shared_ptr<const Sprite>& sprite, float fade, Color edge) {
    if (!sprite || !sprite->Sheet) return nullptr;
    Rgba8 edge8 = ToRgba8(edge);
    Key key{sprite.get(), Step(fade), Pack(edge8)};
    auto found = mEntries.find(key);
    if (found != mEntries.end()) return &found->second.Picture;

    const Image* sheet = sprite->Sheet->Pixels();
    if (!sheet) return nullptr;
    int sx = static_cast<int>(sprite->PixelRect.x), sy = static_cast<int>(sprite->PixelRect.y);
    int w = static_cast<int>(sprite->PixelRect.w), h = static_cast<int>(sprite->PixelRect.h);
    // The copy loop below reads the sheet directly, so the whole rectangle must lie inside it.
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0 || sx + w > sheet->Width() || sy + h > sheet->Height()) return nullptr;

    Entry entry;
    entry.Keep = sprite;
    Frame& f = entry.Picture;
    f.Pixels = Image(w, h);
    // Step 16 gives 0.5: noise from 0.5 up is gone, from about 0.4 to 0.5 takes the edge colour,
    // and below that keeps the sprite's pixel.
    float threshold = static_cast<float>(key.Step) / kFadeSteps;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* src = sheet->At(sx + x, sy + y);
            std::uint8_t* dst = f.Pixels.At(x, y);
            // The whole sprite is copied without the edge test, which would otherwise tint noise
            // from 0.9 up.
            if (key.Step >= kFadeSteps) {
                std::memcpy(dst, src, 4);
                continue;
            }
            float n = Noise(x, y);
            if (key.Step == 0 || n >= threshold) continue;  // stays transparent
            // Pixels that are transparent in the sprite get no edge colour, so the tint stays
            // within its outline.
            if (n >= threshold - kEdgeWidth && src[3] > 0) {
                dst[0] = edge8.R;
                dst[1] = edge8.G;
                dst[2] = edge8.B;
                // The two alphas multiply: 200 with an edge alpha of 128 gives 100.
                dst[3] = static_cast<std::uint8_t>(src[3] * edge8.A / 255);
            } else {
                std::memcpy(dst, src, 4);
            }
        }
    }
    int page = 0, px = 0, py = 0;
    if (Place(w, h, page, px, py)) {
        const Page& p = mPages[static_cast<std::size_t>(page)];
        mBackend.UpdateTexture(p.Texture, px, py, w, h, f.Pixels.Pixels());
        f.Texture = p.Texture;
        f.U0 = static_cast<float>(px) / static_cast<float>(p.Width);
        f.V0 = static_cast<float>(py) / static_cast<float>(p.Height);
        // The coordinates end at the picture's own size and leave out the gap pixel.
        f.U1 = static_cast<float>(px + w) / static_cast<float>(p.Width);
        f.V1 = static_cast<float>(py + h) / static_cast<float>(p.Height);
    }
    ++mBuilds;
    auto inserted = mEntries.emplace(key, std::move(entry));
    // An unordered_map keeps its elements in place when it grows, so pointers handed out earlier
    // survive later insertions.
    return &inserted.first->second.Picture;
}

void DissolveCache::Trim() {
    // Clear destroys textures that frames already handed out refer to, so this must not run
    // between Get and the drawing of its result.
    if (static_cast<int>(mPages.size()) > kMaxPages) Clear();
}

void DissolveCache::Clear() {
    mEntries.clear();
    for (auto& p : mPages) mBackend.DestroyTexture(p.Texture);
    mPages.clear();
}

}  // namespace Brackenholt
