/*
 * Moves a controller's focus between on-screen buttons, clicks the focused one and outlines it.
 * BeginFrame reads the input, gathers the reachable buttons and picks the next by position; Draw
 * runs later as a render pass and finds the focused object again among the UI's nodes. Both share
 * mFocus, a handle rather than a pointer, so a button destroyed in between reads as no focus.
 */
#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {

namespace {

// Gives one direction a frame, never a diagonal: with several keys pressed at once, up wins over
// down, then left, then right.
Vec2 PadDirection(const Input& input) {
    // Screen pixels: y grows downward.
    if (input.KeyPressed(Key::PadUp)) return {0, -1};
    if (input.KeyPressed(Key::PadDown)) return {0, 1};
    if (input.KeyPressed(Key::PadLeft)) return {-1, 0};
    if (input.KeyPressed(Key::PadRight)) return {1, 0};
    return {};
}

}  // namespace

UiFocus::UiFocus(Engine& engine) : mUi(engine.Service<UiSystem>()) {
    if (Renderer* renderer = engine.Service<Renderer>())
        mPass = renderer->AddPass(RenderPassOrder::FocusOutline, [this](RenderContext& ctx) { Draw(ctx); });
}

// The pass's callback holds `this`, so the subscription is dropped here to end the calls to Draw.
void UiFocus::Shutdown(Engine&) { mPass = ScopedSubscription(); }

Button* UiFocus::Focused() const {
    GameObject* o = mFocus.Get();
    return o ? o->GetComponent<Button>() : nullptr;
}

bool UiFocus::CentreOf(const Button& button, Vec2& pixels) const {
    return mUi && mUi->ScreenCentreOf(button.Object(), pixels);
}

std::vector<Button*> UiFocus::Reachable() const {
    std::vector<Button*> out;
    if (!mUi) return out;
    for (const UiNode& node : mUi->ScreenNodes()) {
        if (!node.Handle.IsAlive()) continue;
        auto* button = node.Object->GetComponent<Button>();
        if (!button || !button->Interactable) continue;
        Vec2 centre;
        if (!CentreOf(*button, centre)) continue;
        // Tests the button's centre as a tap would. The hit may be a child such as a label, so the
        // button is looked up through the parents; a button whose centre is covered by something
        // else is left out.
        const UiNode* hit = mUi->NodeAt(centre);
        if (hit && hit->Object->GetComponentInParent<Button>() == button) out.push_back(button);
    }
    return out;
}

// The nearest button whose centre lies ahead in the direction; sideways distance counts
// double, so that a button straight ahead wins over a closer one off to the side.
Button* UiFocus::Nearest(const std::vector<Button*>& candidates, Vec2 from, Vec2 direction) const {
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : candidates) {
        Vec2 at;
        if (!CentreOf(*b, at)) continue;
        Vec2 d = at - from;
        float ahead = d.Dot(direction);
        // Drops buttons behind or level with the start, including the focused one itself, which is
        // 0 ahead.
        if (ahead <= 1) continue;
        float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        // Moving right from (0, 0), a button at (100, 0) scores 100 and one at (60, 30) scores 60
        // + 2 * 30 = 120, so the farther one wins. On a tie the earlier candidate stays.
        float score = ahead + 2 * aside;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void UiFocus::BeginFrame(Engine& engine) {
    Input* input = engine.Service<Input>();
    if (!input || !mUi) return;
    if (input->PointerPressed() && !input->PointerFromStick()) {
        mFocus = {};
        return;
    }
    Vec2 direction = PadDirection(*input);
    bool moving = direction.x != 0 || direction.y != 0;
    // With no focus and no key of interest the frame ends here, which spares the hit test of every
    // button.
    if (!moving && mFocus.IsEmpty() && !input->KeyPressed(Key::PadA)) return;

    std::vector<Button*> candidates = Reachable();
    Button* focused = Focused();
    bool reachable = focused && std::find(candidates.begin(), candidates.end(), focused) != candidates.end();
    if (!reachable) {
        // The panel under the focus went away (or nothing was focused): start again on the
        // first button of what is on screen now (in draw order: the topmost panel's first).
        bool inUse = moving || !mFocus.IsEmpty();
        focused = inUse && !candidates.empty() ? candidates.front() : nullptr;
        mFocus = focused ? focused->Object().Handle() : ObjectHandle();
        // The press that brings the focus up only shows it and does not also move it. Without a
        // direction the code goes on, so PadA pressed in this frame clicks the newly focused
        // button.
        if (moving || !focused) return;
    }
    if (moving) {
        Vec2 from;
        if (!CentreOf(*focused, from)) return;
        // With no button ahead the focus stays where it is.
        if (Button* next = Nearest(candidates, from, direction)) mFocus = next->Object().Handle();
        return;
    }
    if (input->KeyPressed(Key::PadA)) focused->Click();
}

void UiFocus::Draw(RenderContext& ctx) {
    mDrawn = false;
    Button* focused = Focused();
    if (!focused || !mUi) return;
    for (const UiNode& node : mUi->ScreenNodes()) {
        if (node.Object != &focused->Object() || !node.Handle.IsAlive()) continue;
        float s = node.Scale;
        // Node bounds are in canvas units with y up, so the rectangle's top edge is measured down
        // from the screen's height.
        Rect r{node.Bounds.x * s, ctx.ScreenHeight() - (node.Bounds.y + node.Bounds.h) * s, node.Bounds.w * s,
               node.Bounds.h * s};
        // The line is 6 canvas units thick but at least 3 pixels: 6 at scale 1, and still 3 at
        // scale 0.25.
        float t = std::max(3.0f, 6.0f * s);
        // The top and bottom strips take in the corners and the side strips do not, so no pixel is
        // covered twice.
        ctx.DrawRect(Rect{r.x - t, r.y - t, r.w + 2 * t, t}, OutlineColor);
        ctx.DrawRect(Rect{r.x - t, r.y + r.h, r.w + 2 * t, t}, OutlineColor);
        ctx.DrawRect(Rect{r.x - t, r.y, t, r.h}, OutlineColor);
        ctx.DrawRect(Rect{r.x + r.w, r.y, t, r.h}, OutlineColor);
        mDrawn = true;
        return;
    }
}

}  // namespace Brackenholt
