/*
 * Lays out debug labels in an ImGui context of its own and turns ImGui's draw data into clipped
 * triangle lists for the render context. A frame runs BeginFrame, then the Label calls, then
 * EndFrame, which passes the result to Draw. BeginFrame makes the context current and leaves it
 * so, and the later steps rely on that. The font texture is made in the first Draw, as no render
 * context is at hand earlier.
 */
#include "platform/debug/ImGuiDebugBackend.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdint>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderContext.h"

namespace Brackenholt {

ImGuiDebugBackend::ImGuiDebugBackend(SDL_Window* window) : mWindow(window) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    mContext = ImGui::CreateContext();
    ImGui::SetCurrentContext(mContext);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // an overlay has no layout worth saving into the working folder
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the overlay takes no input; the game owns the cursor
    ImGui::StyleColorsDark();
    if (mWindow) mPlatformStarted = ImGui_ImplSDL2_InitForSDLRenderer(mWindow);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas; its texture comes with the first draw
    // Puts back the context that was current before, so creating this object does not redirect
    // other ImGui code.
    ImGui::SetCurrentContext(previous);
}

// The shutdown calls work on the current context, so ours is selected first. The render backend
// that made the font texture must still be alive here, since the texture is given back to it.
ImGuiDebugBackend::~ImGuiDebugBackend() {
    ImGui::SetCurrentContext(mContext);
    if (mPlatformStarted) ImGui_ImplSDL2_Shutdown();
    if (mFontOwner && mFontTexture) mFontOwner->DestroyTexture(mFontTexture);
    ImGui::DestroyContext(mContext);
}

void ImGuiDebugBackend::BeginFrame(Vec2 screenPixels, float deltaTime) {
    ImGui::SetCurrentContext(mContext);
    ImGuiIO& io = ImGui::GetIO();
    if (mPlatformStarted) {
        ImGui_ImplSDL2_NewFrame();
        // ImGui works in our output pixels, not window points; its mouse follows.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(mWindow, &ww, &wh);
        // ImGui marks a missing mouse position with -FLT_MAX, which must not be scaled. With a
        // window 960 points wide and 1920 output pixels, x is multiplied by 2.
        if (ww > 0 && wh > 0 && io.MousePos.x > -FLT_MAX) {
            io.MousePos.x *= screenPixels.x / static_cast<float>(ww);
            io.MousePos.y *= screenPixels.y / static_cast<float>(wh);
        }
    }
    io.DisplaySize = ImVec2(screenPixels.x, screenPixels.y);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui needs a positive time step, so a zero or negative one becomes a sixtieth of a second.
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // The two style values pushed here stay active until EndFrame pops exactly two; keep the
    // counts equal.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("##BrackenholtDebugGui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove);
}

void ImGuiDebugBackend::Label(const std::string& text, Vec2 position, float scale) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImFont* font = ImGui::GetFont();
    // At scale 2 a 13 pixel font is drawn 26 pixels high, and its shadow sits 2 pixels right and
    // down.
    float size = font->FontSize * scale;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    // A dark copy behind the text keeps it readable over any ground.
    list->AddText(font, size, ImVec2(position.x + scale, position.y + scale), IM_COL32(0, 0, 0, 200), begin, end);
    list->AddText(font, size, ImVec2(position.x, position.y), IM_COL32_WHITE, begin, end);
}

void ImGuiDebugBackend::EndFrame(RenderContext* context) {
    ImGui::End();
    ImGui::PopStyleVar(2);
    // Render also closes the ImGui frame, so it runs even when there is no context to draw into.
    ImGui::Render();
    if (context) Draw(*context);
}

void ImGuiDebugBackend::Draw(RenderContext& context) {
    ImGuiIO& io = ImGui::GetIO();
    // Zero means no texture yet; as long as it stays zero, each Draw tries again.
    if (mFontTexture == 0) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        mFontTexture = context.CreateTexture(w, h, pixels, TextureFilter::Linear);
        mFontOwner = &context.Backend();
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(mFontTexture)));
    }
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    ImVec2 origin = data->DisplayPos;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // The buffer is refilled for each list and keeps its capacity between frames.
        mVertices.resize(static_cast<std::size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& src = list->VtxBuffer[i];
            RenderVertex& dst = mVertices[static_cast<std::size_t>(i)];
            dst.X = src.pos.x - origin.x;
            dst.Y = src.pos.y - origin.y;
            dst.R = static_cast<std::uint8_t>(src.col >> IM_COL32_R_SHIFT);
            dst.G = static_cast<std::uint8_t>(src.col >> IM_COL32_G_SHIFT);
            dst.B = static_cast<std::uint8_t>(src.col >> IM_COL32_B_SHIFT);
            dst.A = static_cast<std::uint8_t>(src.col >> IM_COL32_A_SHIFT);
            dst.U = src.uv.x;
            dst.V = src.uv.y;
        }
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, so it must
                // not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // ImGui gives a clip rectangle as two corners, PushClip takes a corner and a size:
            // corners (10, 20) and (110, 70) become x 10, y 20, width 100, height 50.
            float x0 = cmd.ClipRect.x - origin.x, y0 = cmd.ClipRect.y - origin.y;
            float x1 = cmd.ClipRect.z - origin.x, y1 = cmd.ClipRect.w - origin.y;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            mIndices.resize(cmd.ElemCount);
            // Indices count from the command's own vertex offset, while the whole list's vertices
            // are passed below: index 2 with offset 100 becomes 102.
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                mIndices[i] = static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset);
            auto texture = static_cast<TextureId>(reinterpret_cast<std::intptr_t>(cmd.GetTexID()));
            context.PushClip(Rect{x0, y0, x1 - x0, y1 - y0});
            // Commands of the first frame were recorded before the atlas had its texture id, so
            // they carry 0 and fall back to the font texture.
            context.DrawTriangles(texture ? texture : mFontTexture, mVertices.data(),
                                  static_cast<int>(mVertices.size()), mIndices.data(), static_cast<int>(cmd.ElemCount));
            context.PopClip();
        }
    }
}

}  // namespace Brackenholt
