#pragma once
// Private to the engine layer: an SDL adapter; the platform installs it (Platform.h).
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/render/SdlRenderBackend.h is private to the engine layer (src/platform)"
#endif
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Brackenholt {

/// The SDL_Renderer backend: a resizable window, or an offscreen software surface that
/// needs no display (headless screenshots draw with the same code).
class SdlRenderBackend : public RenderBackend {
public:
    /// Opens a window; null with `error` set when SDL cannot give one.
    static std::unique_ptr<SdlRenderBackend> OpenWindow(const std::string& title, int width, int height, bool vsync,
                                                        std::string& error);
    /// A software renderer on a surface of the size.
    static std::unique_ptr<SdlRenderBackend> OpenOffscreen(int width, int height, std::string& error);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    /// The window, or null offscreen (for the debug GUI's platform side).
    SDL_Window* Window() const { return mWindow; }
    SDL_Renderer* NativeRenderer() const { return mRenderer; }
    /// The SDL render driver in use ("opengl", "software", ...).
    std::string DriverName() const;

    bool HasPixels() const override { return true; }
    int OutputWidth() const override;
    int OutputHeight() const override;
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter) override;
    void UpdateTexture(TextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    int LiveTextures() const override { return mLiveTextures; }
    void BeginFrame(Color clear) override;
    void SetClip(const Rect* pixels) override;
    void DrawGeometry(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    bool ReadPixels(Image& out) override;
    void Present() override;
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override;

private:
    SdlRenderBackend() = default;
    SDL_Texture* Find(TextureId id) const;

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr;
    bool mVideoStarted = false;
    int mLiveTextures = 0;
    std::vector<SDL_Texture*> mTextures;  // id - 1 → texture; null where freed
    std::vector<TextureId> mFreeIds;
};

}  // namespace Brackenholt
