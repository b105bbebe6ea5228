/*
 * Flattens the canvases of the world into two lists of nodes, one for screen canvases and one for
 * world canvases, then draws and hit-tests from those lists. BeginFrame lays out and routes the
 * pointer against the fresh screen list; LateFrame rebuilds both lists, and the render passes read
 * them when they run. List order is draw order, so HitTest searches from the back. A press or drag
 * is remembered across frames by object handles, because pointers to nodes do not outlive the next
 * layout.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/web/BrowserWindow.h"

namespace Brackenholt {

namespace {

// A press that travels further than this many pixels becomes a drag and no longer clicks.
constexpr float kDragThresholdPixels = 12.0f;

// Rectangles that do not meet get zero width or height, not a negative one: x 0 to 10 against x 20
// to 30 gives x 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool HasCanvasAncestor(const GameObject& o) {
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

// The sources keep raw pointers to Input and Renderer, so both must live as long as the sources
// are asked. The passes hold `this`, and Shutdown cancels them.
void UiSystem::Connect(Engine& engine) {
    if (Input* input = engine.Service<Input>()) {
        SetPointerSource([input] {
            // A stick's drag steers the game only: to the UI it is no pointer at all.
            if (input->PointerFromStick()) return UiPointer{Vec2{-1, -1}, false, false, false, input->WheelDelta()};
            return UiPointer{input->PointerPosition(), input->PointerPressed(), input->PointerReleased(),
                             input->PointerHeld(), input->WheelDelta()};
        });
    }
    if (Renderer* renderer = engine.Service<Renderer>()) {
        SetScreenSizeSource([renderer] { return renderer->ScreenSize(); });
        SetSafeAreaSource([] {
            ScreenInsets insets;
            PageSafeArea(insets.Left, insets.Top, insets.Right, insets.Bottom);
            return insets;
        });
        mWorldPass = renderer->AddPass(RenderPassOrder::WorldCanvas,
                                       [this](RenderContext& ctx) { mPainter.DrawWorld(ctx, mWorldNodes); });
        mScreenPass = renderer->AddPass(RenderPassOrder::ScreenCanvas, [this](RenderContext& ctx) {
            mPainter.DrawScreen(ctx, mScreenNodes, ctx.ScreenHeight());
        });
    }
}

void UiSystem::LateFrame(Engine& engine) { Layout(engine); }

void UiSystem::DrawLooseText(RenderContext& ctx, const Text& text, const Rect& bounds, float scale,
                             const Outline* outline) {
    mPainter.DrawScreenText(ctx, text, bounds, scale, ctx.ScreenHeight(), outline);
}

// The passes are cancelled first, so that neither can call the painter after its textures are
// forgotten.
void UiSystem::Shutdown(Engine&) {
    mScreenPass.Cancel();
    mWorldPass.Cancel();
    mPainter.Reset();
}

Vec2 UiSystem::ScreenSize() const { return mScreenSize ? mScreenSize() : Vec2{1920, 1080}; }

bool UiSystem::ScreenCentreOf(const GameObject& object, Vec2& pixels) const {
    for (const UiNode& node : mScreenNodes) {
        if (node.Object != &object) continue;
        float cx = node.Bounds.x + node.Bounds.w * 0.5f, cy = node.Bounds.y + node.Bounds.h * 0.5f;
        // Canvas units run up and pixels run down, hence the flip: on a 1080 pixel high screen at
        // scale 2, a centre of (120, 60) becomes pixel (240, 960).
        pixels = {cx * node.Scale, ScreenSize().y - cy * node.Scale};
        return true;
    }
    return false;
}

Vec2 UiSystem::ScreenToCanvas(Vec2 pixels, float scale) const {
    return {pixels.x / scale, (ScreenSize().y - pixels.y) / scale};
}

// Layout comes first because Route tests the pointer against mScreenNodes, which would otherwise
// still hold the previous layout.
void UiSystem::BeginFrame(Engine& engine) {
    Layout(engine);
    Route(mPointer ? mPointer() : UiPointer{});
}

void UiSystem::Layout(Engine& engine) {
    mScreenNodes.clear();
    mWorldNodes.clear();
    Vec2 screen = ScreenSize();
    ScreenInsets inset = SafeArea();
    // Insets larger than the screen (a bad report) leave at least a pixel to lay out in.
    Vec2 safe{std::max(screen.x - inset.Left - inset.Right, 1.0f), std::max(screen.y - inset.Top - inset.Bottom, 1.0f)};
    std::vector<Canvas*> canvases = engine.GetWorld().FindAll<Canvas>();
    // Canvases with a higher SortingOrder are laid out later, so they draw on top and are hit
    // first. The stable sort keeps equal ones in the order they were found, so they do not swap
    // between frames.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    for (Canvas* canvas : canvases) {
        GameObject& o = canvas->Object();
        // A nested canvas is reached through the tree of its outermost canvas; starting from it as
        // well would list its elements twice.
        if (HasCanvasAncestor(o)) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (canvas->RenderMode == Canvas::ScreenSpace) {
            const float scale = canvas->ScaleFor(safe);
            Rect root = canvas->RootRect(safe);
            // Insets are in pixels, the root in canvas units: a left inset of 60 at scale 2 moves
            // the root 30 units.
            root.x += inset.Left / scale;
            root.y += inset.Bottom / scale;  // canvas units run up from the bottom
            if (rt) rt->SetRect(root);
            // The root counts as already placed, so LayoutTree keeps the rectangle set above and
            // does not run LayoutIn on it.
            LayoutTree(o, root, true, canvas, scale, root, false, mScreenNodes);
        } else {
            LayoutWorldTree(o, canvas, mWorldNodes);
        }
    }
}

void UiSystem::LayoutTree(GameObject& object, const Rect& parentRect, bool placedByGroup, const Canvas* root,
                          float scale, Rect clip, bool clipped, std::vector<UiNode>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    Rect rect = parentRect;
    auto* rt = object.GetComponent<RectTransform>();
    auto* group = object.GetComponent<LayoutGroup>();
    if (rt) {
        if (!placedByGroup) rt->LayoutIn(parentRect);
        // The group arranges its children before the loop below descends into them, since they
        // then keep the rectangles it gave them.
        if (group) group->Arrange(*rt, rt->Pivot);
        rect = rt->WorldRect();
    }
    out.push_back(UiNode{&object, root, rect, clip, clipped, scale, object.Handle()});

    auto* scroll = object.GetComponent<ScrollView>();
    Rect childClip = clip;
    bool childClipped = clipped;
    if (scroll) {
        // The scroll view's own node was added with the outer clip; just its descendants get the
        // narrower one. Nested scroll views let through what lies inside both.
        childClip = clipped ? Intersect(clip, rect) : rect;
        childClipped = true;
    }
    GameObject* content = scroll ? scroll->Content.Get() : nullptr;
    GameObject* thumb = scroll ? scroll->Thumb.Get() : nullptr;
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        GameObject* child = object.Children()[i];
        Rect childParent = rect;
        if (child == thumb) {
            // With nothing to scroll, the thumb and its children get no nodes, so they are neither
            // drawn nor hit.
            if (!scroll->CanScrollVertically()) continue;
            childParent = scroll->ThumbTrack(rect);
        } else if (child == content) {
            // Clamp against where the content lay last frame; a one-frame lag nobody sees.
            if (auto* crt = content->GetComponent<RectTransform>()) scroll->Clamp(rect, crt->WorldRect());
            childParent = Rect{rect.x + scroll->Offset().x, rect.y + scroll->Offset().y, rect.w, rect.h};
        }
        // These are the children whose LayoutIn is skipped; running it would overwrite the place
        // the group chose.
        bool placed = group && child->ActiveSelf() && child->GetComponent<RectTransform>();
        LayoutTree(*child, childParent, placed, root, scale, childClip, childClipped, out);
    }
}

// In the world, elements stand where their objects stand (so game code moves them like any
// object); their size is the rectangle's, in canvas units scaled into world units.
void UiSystem::LayoutWorldTree(GameObject& object, const Canvas* root, std::vector<UiNode>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    float scale = root->WorldUnitsPerUnit * object.LossyScale().x;
    // An object without a RectTransform adds no node, but its children are still visited.
    if (auto* rt = object.GetComponent<RectTransform>()) {
        Vec2 size = rt->SizeDelta * scale;
        Vec3 p = object.Position();
        // The pivot point lands on the object's position: size 2 by 1 with pivot (0.5, 0.5) at
        // (10, 5) starts at (9, 4.5).
        Rect bounds{p.x - size.x * rt->Pivot.x, p.y - size.y * rt->Pivot.y, size.x, size.y};
        rt->SetRect(bounds);
        out.push_back(UiNode{&object, root, bounds, {}, false, scale, object.Handle()});
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i) LayoutWorldTree(*object.Children()[i], root, out);
}

const UiNode* UiSystem::NodeAt(Vec2 pixels) const { return HitTest(pixels); }

const UiNode* UiSystem::HitTest(Vec2 pixels) const {
    for (auto it = mScreenNodes.rbegin(); it != mScreenNodes.rend(); ++it) {
        // The pixel is converted for each node, as canvases may differ in scale.
        Vec2 p = ScreenToCanvas(pixels, it->Scale);
        if (it->Clipped && !it->Clip.Contains(p)) continue;
        auto* graphic = it->Object->GetComponent<Graphic>();
        // Elements without a Graphic, or with RaycastTarget off, let the pointer through to what
        // lies beneath.
        if (graphic && graphic->RaycastTarget && it->Bounds.Contains(p)) return &*it;
    }
    return nullptr;
}

// `hit` points into mScreenNodes and is valid until the next Layout, so what must last beyond this
// call is kept as a handle or a copy.
void UiSystem::Route(const UiPointer& pointer) {
    const UiNode* hit = HitTest(pointer.Position);
    mPointerOverUi = hit != nullptr;

    if (pointer.WentDown) {
        mDragging = false;
        mPressPixels = pointer.Position;
        mPressedButton = {};
        mDragScroll = {};
        if (hit) {
            Button* button = hit->Object->GetComponentInParent<Button>();
            if (button && button->Interactable) {
                button->SetPressed(true);
                mPressedButton = button->Object().Handle();
            }
            if (ScrollView* sv = hit->Object->GetComponentInParent<ScrollView>()) {
                mDragScroll = sv->Object().Handle();
                // The scale is kept for the whole drag, because later frames may find the pointer
                // over another canvas or over nothing.
                mDragScale = hit->Scale;
            }
        }
    } else if (pointer.Held) {
        GameObject* svObject = mDragScroll.Get();
        if (svObject) {
            Vec2 moved = pointer.Position - mPressPixels;
            // Exactly 12 pixels is still a press. Once past that, mDragging stays set until
            // release, even if the pointer comes back. Without a scroll view under the press there
            // is no drag, however far it travels.
            if (!mDragging && moved.Length() > kDragThresholdPixels) {
                mDragging = true;
                if (GameObject* b = mPressedButton.Get()) b->GetComponent<Button>()->SetPressed(false);
                mPressedButton = {};
            }
            if (mDragging) {
                // Scrolling follows this frame's movement, not the distance from the press: after
                // moves of 8 and then 5 pixels the same way, the drag begins by scrolling 5.
                Vec2 delta = pointer.Position - mLastPixels;
                svObject->GetComponent<ScrollView>()->ScrollBy({delta.x / mDragScale, -delta.y / mDragScale});
            }
        }
    }

    // Tested apart from WentDown, so a press and release within one frame still click.
    if (pointer.WentUp) {
        if (GameObject* pressed = mPressedButton.Get()) {
            auto* button = pressed->GetComponent<Button>();
            button->SetPressed(false);
            Button* over = hit ? hit->Object->GetComponentInParent<Button>() : nullptr;
            // Release must be over the button that was pressed: pressing one and letting go on
            // another clicks neither.
            if (over == button && button->Interactable && pressed->ActiveInHierarchy()) button->Click();
        }
        mPressedButton = {};
        mDragScroll = {};
        mDragging = false;
    }

    if (pointer.Wheel != 0 && hit) {
        if (ScrollView* sv = hit->Object->GetComponentInParent<ScrollView>())
            sv->ScrollBy({0, -pointer.Wheel * sv->WheelStep});
    }
    // Updated on every call, so that the first drag step has last frame's position to measure
    // from.
    mLastPixels = pointer.Position;
}

}  // namespace Brackenholt
