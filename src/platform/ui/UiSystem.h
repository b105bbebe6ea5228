#pragma once
#include <functional>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Subscription.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiPointer.h"

namespace Brackenholt {

class Canvas;
class GameObject;
class Button;
class ScrollView;
class Graphic;
class Outline;
class Text;
class Renderer;

/// One UI element as laid out this frame, in draw order.
struct UiNode {
    GameObject* Object = nullptr;
    const Canvas* Root = nullptr;
    Rect Bounds{};  // screen canvases: canvas units, y up; world canvases: world units
    Rect Clip{};    // canvas units; what scroll views let through
    bool Clipped = false;
    /// Screen canvases: screen pixels per canvas unit. World canvases: world units per
    /// canvas unit, the object's scale included.
    float Scale = 1;
    /// The object's handle: a scene load after the layout may remove the object before it is drawn.
    ObjectHandle Handle;
};

/// Screen pixels at each edge that a phone's notch, rounded corners or system bars cover.
struct ScreenInsets {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

/// Lays out every canvas each frame, routes the pointer to buttons and scroll views (the
/// topmost element wins), and hands the laid-out elements to whoever draws them.
class UiSystem : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Ui;
    /// Where the pointer comes from; none: the UI sees no pointer.
    using PointerSource = std::function<UiPointer()>;
    using ScreenSizeSource = std::function<Vec2()>;
    using SafeAreaSource = std::function<ScreenInsets()>;

    UiSystem();
    ~UiSystem() override;
    /// Takes the pointer from the engine's Input, the screen size from its Renderer, and draws
    /// the canvases in the renderer's passes; whichever of the two the engine has.
    void Connect(Engine& engine);
    FontLibrary& Fonts() { return mFonts; }

    void SetPointerSource(PointerSource source) { mPointer = std::move(source); }
    void SetScreenSizeSource(ScreenSizeSource source) { mScreenSize = std::move(source); }
    Vec2 ScreenSize() const;
    /// Screen canvases are laid out inside the safe area (the world is drawn under all of it).
    void SetSafeAreaSource(SafeAreaSource source) { mSafeArea = std::move(source); }
    ScreenInsets SafeArea() const { return mSafeArea ? mSafeArea() : ScreenInsets{}; }

    /// Lays out and routes the pointer; runs in the input stage, after the input service.
    void BeginFrame(Engine& engine) override;
    /// Lays out again after the frame's updates, so that what is drawn is this frame's.
    void LateFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    void Layout(Engine& engine);
    void Route(const UiPointer& pointer);

    /// Elements of screen canvases, then world canvases, in draw order, from the last layout.
    const std::vector<UiNode>& ScreenNodes() const { return mScreenNodes; }
    const std::vector<UiNode>& WorldNodes() const { return mWorldNodes; }
    /// Whether the pointer is over a UI element that catches it (so the game can ignore it).
    bool PointerOverUi() const { return mPointerOverUi; }
    /// The centre of a laid-out element of a screen canvas, in screen pixels; false when it is
    /// not on screen this frame.
    bool ScreenCentreOf(const GameObject& object, Vec2& pixels) const;
    /// The topmost screen element at the pixel that catches the pointer, or null: what a tap
    /// there would reach.
    const UiNode* NodeAt(Vec2 pixels) const;
    /// Draws a text that belongs to no element (from a render pass before the screen
    /// canvases'): `bounds` in canvas units, y up, `scale` screen pixels per canvas unit.
    void DrawLooseText(RenderContext& ctx, const Text& text, const Rect& bounds, float scale,
                       const Outline* outline = nullptr);
    /// Screen pixels to canvas units of a screen canvas.
    Vec2 ScreenToCanvas(Vec2 pixels, float scale) const;

private:
    void LayoutTree(GameObject& object, const Rect& parentRect, bool placedByGroup, const Canvas* root, float scale,
                    Rect clip, bool clipped, std::vector<UiNode>& out);
    void LayoutWorldTree(GameObject& object, const Canvas* root, std::vector<UiNode>& out);
    const UiNode* HitTest(Vec2 pixels) const;

    FontLibrary mFonts;
    UiPainter mPainter{mFonts};
    ScopedSubscription mScreenPass;
    ScopedSubscription mWorldPass;
    PointerSource mPointer;
    ScreenSizeSource mScreenSize;
    SafeAreaSource mSafeArea;
    std::vector<UiNode> mScreenNodes;
    std::vector<UiNode> mWorldNodes;
    ObjectHandle mPressedButton;
    ObjectHandle mDragScroll;
    Vec2 mPressPixels{};
    Vec2 mLastPixels{};
    float mDragScale = 1;
    bool mDragging = false;
    bool mPointerOverUi = false;
};

}  // namespace Brackenholt
