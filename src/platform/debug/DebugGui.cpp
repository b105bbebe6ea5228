/*
 * Runs the debug overlay and lays out its labels. When a renderer exists the overlay is one of its
 * render passes; without one, the Render service call makes the pass instead. The static calls
 * reach the current engine's overlay only while a pass is running its hook and do nothing
 * otherwise. Labels are recorded in screen pixels whether or not a backend draws them.
 */
#include "platform/debug/DebugGui.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/debug/ImGuiDebugBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderBackend.h"

namespace Brackenholt {

DebugGui::DebugGui(std::unique_ptr<DebugGuiBackend> backend) : mBackend(std::move(backend)) {}

// The pass holds a plain pointer to this object, so it has to end first.
DebugGui::~DebugGui() { mPass.Cancel(); }

DebugGui* DebugGui::Install(Engine& engine) {
    Renderer* renderer = engine.Service<Renderer>();
    std::unique_ptr<DebugGuiBackend> backend;
    if (renderer && renderer->Backend().HasPixels()) {
        auto* sdl = dynamic_cast<SdlRenderBackend*>(&renderer->Backend());
        backend = std::make_unique<ImGuiDebugBackend>(sdl ? sdl->Window() : nullptr);
    }
    DebugGui* gui = engine.AddService(std::make_unique<DebugGui>(std::move(backend)));
    if (renderer) {
        gui->mAttached = true;
        Engine* e = &engine;
        gui->mPass =
            renderer->AddPass(RenderPassOrder::DebugGui, [gui, e](RenderContext& ctx) { gui->RunPass(*e, &ctx); });
    }
    return gui;
}

DebugGui* DebugGui::Active() {
    if (!Engine::HasCurrent()) return nullptr;
    DebugGui* gui = Engine::Current().Service<DebugGui>();
    return gui && gui->mInFrame ? gui : nullptr;
}

void DebugGui::Label(const std::string& text) {
    if (DebugGui* gui = Active()) gui->AddLabel(text);
}

void DebugGui::Space(float units) {
    if (DebugGui* gui = Active()) gui->AddSpace(units);
}

void DebugGui::PushDesignScale(float width, float height) {
    if (DebugGui* gui = Active()) gui->PushScale(width, height);
}

void DebugGui::PopScale() {
    if (DebugGui* gui = Active()) gui->Pop();
}

void DebugGui::RunPass(Engine& engine, RenderContext* context) {
    if (context) {
        mScreen = Vec2{context->ScreenWidth(), context->ScreenHeight()};
    } else if (Renderer* r = engine.Service<Renderer>()) {
        mScreen = r->ScreenSize();
    }
    mLabels.clear();
    // A fresh stack per pass keeps an unmatched push from reaching the next one.
    mStack.assign(1, Layout{});
    if (mBackend) mBackend->BeginFrame(mScreen, engine.GetTime().UnscaledDeltaTime());
    mInFrame = true;
    engine.Scheduler().OnGui().Trigger();
    mInFrame = false;
    if (mBackend) mBackend->EndFrame(context);
    ++mPasses;
}

void DebugGui::Render(Engine& engine) {
    if (!mAttached) RunPass(engine, nullptr);
}

void DebugGui::AddLabel(const std::string& text) {
    Layout& l = mStack.back();
    // At a scale of 4 the first label lands at y 0 and the second at 80, since the cursor moves 20
    // design units a line. Text takes the smaller axis scale.
    DebugGuiLabel label{text, Vec2{l.Cursor.x * l.Scale.x, l.Cursor.y * l.Scale.y}, std::min(l.Scale.x, l.Scale.y)};
    if (mBackend) mBackend->Label(label.Text, label.Position, label.Scale);
    mLabels.push_back(std::move(label));
    l.Cursor.y += kLineHeight;
}

void DebugGui::AddSpace(float units) { mStack.back().Cursor.y += units; }

void DebugGui::PushScale(float designWidth, float designHeight) {
    if (designWidth <= 0 || designHeight <= 0) {
        // Copies the current layout so that the matching pop still has something to remove.
        mStack.push_back(mStack.back());
        return;
    }
    mStack.push_back(Layout{Vec2{mScreen.x / designWidth, mScreen.y / designHeight}, Vec2{}});
}

void DebugGui::Pop() {
    // The bottom layout stays, so mStack.back() is valid throughout a pass.
    if (mStack.size() > 1) mStack.pop_back();
}

}  // namespace Brackenholt
