#pragma once
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

class Button;
class Engine;
class RenderContext;
class UiSystem;

/// A focus among the buttons for game controllers. The D-pad keys move it to the nearest
/// button in their direction among those a tap could reach (so the topmost panel's, since
/// a panel's backdrop keeps taps from the ones below); the first press focuses the first of
/// them in draw order. PadA clicks the focused button. The focus shows as an outline over
/// the UI. Nothing is focused, and nothing drawn, until a D-pad key is pressed; a touch or a
/// click hides it again.
class UiFocus : public EngineService {
public:
    static constexpr int Order = ServiceOrder::UiFocus;
    static constexpr Color OutlineColor{0.95f, 0.76f, 0.31f, 1};

    /// Uses the engine's UiSystem (none: never focuses) and draws in its Renderer's passes.
    explicit UiFocus(Engine& engine);

    /// Runs after the UI system's routing, on the layout of this frame.
    void BeginFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    /// The focused button, or null.
    Button* Focused() const;
    /// The interactable buttons a tap could reach now, in draw order.
    std::vector<Button*> Reachable() const;
    /// Whether the last frame drew the outline.
    bool OutlineDrawn() const { return mDrawn; }

private:
    bool CentreOf(const Button& button, Vec2& pixels) const;
    Button* Nearest(const std::vector<Button*>& candidates, Vec2 from, Vec2 direction) const;
    void Draw(RenderContext& ctx);

    UiSystem* mUi = nullptr;
    ObjectHandle mFocus;
    ScopedSubscription mPass;
    bool mDrawn = false;
};

}  // namespace Brackenholt
