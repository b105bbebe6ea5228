/*
 * Draws through one SDL renderer that targets either a window or a memory surface; once a factory
 * has built it, both kinds share the drawing code. Textures sit in a table addressed by numeric
 * ids. A frame runs BeginFrame, then a mix of SetClip and DrawGeometry, then ReadPixels if the
 * image is wanted, then Present. The factories fill the object step by step and the destructor
 * tests each part, so a failed start releases just what it had made.
 */
#include "platform/render/SdlRenderBackend.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace Brackenholt {

// DrawGeometry casts the vertex pointer, so size and field offsets must both match; equal sizes
// alone would let colour and texture coordinates trade places.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "batches are handed to SDL uncopied");
static_assert(offsetof(RenderVertex, R) == offsetof(SDL_Vertex, color), "batches are handed to SDL uncopied");
static_assert(offsetof(RenderVertex, U) == offsetof(SDL_Vertex, tex_coord), "batches are handed to SDL uncopied");

namespace {

void SetCommonHints() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL stops batching when a driver is named unless told otherwise.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (const char* driver = std::getenv("SDL_RENDER_DRIVER")) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::OpenWindow(const std::string& title, int width, int height,
                                                               bool vsync, std::string& error) {
    SetCommonHints();
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after a successful start, so that the destructor's quit balances exactly one init.
    b->mVideoStarted = true;
    b->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->mWindow) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    b->mRenderer = SDL_CreateRenderer(b->mWindow, -1, flags | SDL_RENDERER_ACCELERATED);
    // Without the accelerated flag SDL may also pick a software driver, so a machine lacking a
    // usable GPU still gets a window.
    if (!b->mRenderer) b->mRenderer = SDL_CreateRenderer(b->mWindow, -1, flags);
    if (!b->mRenderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Applies to untextured geometry; textures carry their own blend mode, set in CreateTexture.
    SDL_SetRenderDrawBlendMode(b->mRenderer, SDL_BLENDMODE_BLEND);
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::OpenOffscreen(int width, int height, std::string& error) {
    SetCommonHints();
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!b->mSurface) {
        error = std::string("cannot create a surface: ") + SDL_GetError();
        return nullptr;
    }
    b->mRenderer = SDL_CreateSoftwareRenderer(b->mSurface);
    if (!b->mRenderer) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->mRenderer, SDL_BLENDMODE_BLEND);
    return b;
}

// Textures go before the renderer, which would otherwise free them itself and leave the table
// dangling. The surface outlives the renderer drawing on it, and video stops last.
SdlRenderBackend::~SdlRenderBackend() {
    for (SDL_Texture* t : mTextures)
        if (t) SDL_DestroyTexture(t);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mSurface) SDL_FreeSurface(mSurface);
    if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlRenderBackend::DriverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(mRenderer, &info) != 0) return "unknown";
    return info.name;
}

int SdlRenderBackend::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int SdlRenderBackend::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

// Ids are the index plus one, which keeps 0 free to mean no texture: id 3 reads slot 2. Zero,
// out-of-range and freed ids all give null.
SDL_Texture* SdlRenderBackend::Find(TextureId id) const {
    if (id == 0 || id > mTextures.size()) return nullptr;
    return mTextures[id - 1];
}

// Returns 0 when SDL cannot make the texture. Pixels are tightly packed RGBA bytes, so a row 64
// wide takes 256 bytes.
TextureId SdlRenderBackend::CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) {
    SDL_Texture* t = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return 0;
    if (rgba) {
        SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    } else {
        // A new SDL texture has undefined contents, so null pixels are replaced by transparent
        // ones.
        std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * height * 4, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), width * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    ++mLiveTextures;
    if (!mFreeIds.empty()) {
        // The last freed id is handed out first: after destroying 2 of 1 to 3, the next texture is
        // 2 again. Callers must therefore drop an id once they destroy it.
        TextureId id = mFreeIds.back();
        mFreeIds.pop_back();
        mTextures[id - 1] = t;
        return id;
    }
    mTextures.push_back(t);
    return static_cast<TextureId>(mTextures.size());
}

void SdlRenderBackend::UpdateTexture(TextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) {
    SDL_Texture* t = Find(texture);
    if (!t || !rgba) return;
    SDL_Rect r{x, y, width, height};
    // The pitch is that of the source block, not of the whole texture.
    SDL_UpdateTexture(t, &r, rgba, width * 4);
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
    SDL_Texture* t = Find(texture);
    // A second destroy of the same id stops here, which keeps duplicates out of the free list.
    if (!t) return;
    SDL_DestroyTexture(t);
    --mLiveTextures;
    mTextures[texture - 1] = nullptr;
    mFreeIds.push_back(texture);
}

void SdlRenderBackend::BeginFrame(Color clear) {
    Rgba8 c = ToRgba8(clear);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawColor(mRenderer, c.R, c.G, c.B, 255);
    SDL_RenderClear(mRenderer);
}

void SdlRenderBackend::SetClip(const Rect* pixels) {
    if (!pixels) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    // Edges are rounded rather than the size, so rectangles sharing an edge still meet. With x
    // 10.4 and w 20.4 the edges are 10 and 31, giving width 21, where rounding w alone gives 20.
    int x0 = static_cast<int>(std::lround(pixels->x)), y0 = static_cast<int>(std::lround(pixels->y));
    int x1 = static_cast<int>(std::lround(pixels->x + pixels->w)),
        y1 = static_cast<int>(std::lround(pixels->y + pixels->h));
    SDL_Rect r{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    SDL_RenderSetClipRect(mRenderer, &r);
}

void SdlRenderBackend::DrawGeometry(TextureId texture, const RenderVertex* vertices, int vertexCount,
                                    const int* indices, int indexCount) {
    // An id that Find rejects passes a null texture, and SDL then fills with the vertex colours
    // alone.
    SDL_RenderGeometry(mRenderer, Find(texture), reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
}

// Call before Present, after which the back buffer's contents are undefined. The clip stays off
// afterwards, and `out` is replaced even when the read fails.
bool SdlRenderBackend::ReadPixels(Image& out) {
    int w = OutputWidth(), h = OutputHeight();
    out = Image(w, h);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    return SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Pixels(), w * 4) == 0;
}

void SdlRenderBackend::Present() { SDL_RenderPresent(mRenderer); }

void SdlRenderBackend::SetFullscreen(bool on) {
    if (mWindow) SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlRenderBackend::IsFullscreen() const {
    // The desktop flag includes SDL's plain fullscreen bit, so either kind of fullscreen counts.
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace Brackenholt
