#pragma once
// Private to the engine layer: an ImGui adapter; game code draws through DebugGui.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/debug/ImGuiDebugBackend.h is private to the engine layer (src/platform)"
#endif
#include <vector>

#include "platform/debug/DebugGuiBackend.h"
#include "platform/render/RenderTypes.h"

struct SDL_Window;
struct ImGuiContext;

namespace Brackenholt {

class RenderBackend;

/// Draws the debug GUI with Dear ImGui: a full-screen, transparent window that takes no
/// input holds the labels; ImGui's draw lists go through the render context (textured
/// triangles with clip rectangles and the font atlas texture).
class ImGuiDebugBackend : public DebugGuiBackend {
public:
    /// With a window, ImGui's SDL platform side follows it; without one it is fed the screen size.
    explicit ImGuiDebugBackend(SDL_Window* window);
    ~ImGuiDebugBackend() override;
    ImGuiDebugBackend(const ImGuiDebugBackend&) = delete;
    ImGuiDebugBackend& operator=(const ImGuiDebugBackend&) = delete;

    void BeginFrame(Vec2 screenPixels, float deltaTime) override;
    void Label(const std::string& text, Vec2 position, float scale) override;
    void EndFrame(RenderContext* context) override;

private:
    void Draw(RenderContext& context);

    ImGuiContext* mContext = nullptr;
    SDL_Window* mWindow = nullptr;
    bool mPlatformStarted = false;
    RenderBackend* mFontOwner = nullptr;
    TextureId mFontTexture = 0;
    std::vector<RenderVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace Brackenholt
