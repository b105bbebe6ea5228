/*
 * Shows the pointer's drag as a stick, in two stages. BeginFrame records where the press began,
 * where the pointer is and whether it is held; the render pass added in the constructor reads that
 * state and draws the ring, then the knob over it. Without a renderer no pass is added, and
 * without both sprites nothing is drawn.
 */
#include "controls/DragJoystick.h"

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {

namespace {

// Over the world and its canvases, under the HUD: the texts stay readable over the ring.
constexpr int kJoystickPass = RenderPassOrder::WorldCanvas + 50;
constexpr Color kTint{1, 1, 1, 0.85f};

Rect Centred(Vec2 centre, Vec2 size) { return Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}; }

Vec2 PixelSize(const Sprite& sprite, float scale) { return {sprite.PixelRect.w * scale, sprite.PixelRect.h * scale}; }

}  // namespace

DragJoystick::DragJoystick(Engine& engine) : mEngine(engine) {
    if (Renderer* renderer = engine.Service<Renderer>()) {
        mRing = renderer->Sprites().FindSprite(RingSprite);
        mKnob = renderer->Sprites().FindSprite(KnobSprite);
        mPass = renderer->AddPass(kJoystickPass, [this](RenderContext& ctx) { Draw(ctx); });
    }
}

void DragJoystick::Shutdown(Engine&) { mPass = ScopedSubscription(); }

void DragJoystick::BeginFrame(Engine& engine) {
    Input* input = engine.Service<Input>();
    if (!input) return;
    // Anchor and UI test are taken at the press and kept for the whole drag, so sliding onto the
    // UI later does not hide the ring. A press from the stick never counts as one on the UI.
    if (input->PointerPressed()) {
        mAnchor = input->PointerPosition();
        auto* ui = engine.Service<UiSystem>();
        mBeganOnUi = !input->PointerFromStick() && ui && ui->PointerOverUi();
    }
    mHeld = input->PointerHeld();
    mPointer = input->PointerPosition();
}

bool DragJoystick::Steering() const {
    return mHeld && !mBeganOnUi && Player::Default && !mEngine.GetWorld().SceneFrozen();
}

Vec2 DragJoystick::KnobCentre(float screenHeight) const {
    Vec2 offset = mPointer - mAnchor;
    if (!mRing || !mKnob) return mPointer;
    float scale = PixelScale * screenHeight / 1080.0f;
    // Farthest the knob's centre may lie from the anchor: a ring 64 and a knob 32 wide at height
    // 1080 give (64 - 16) / 2 * 3 = 72 pixels.
    float reach = (mRing->PixelRect.w - mKnob->PixelRect.w / 2) / 2 * scale;
    float length = offset.Length();
    return length > reach ? mAnchor + offset * (reach / length) : mPointer;
}

void DragJoystick::Draw(RenderContext& ctx) {
    // Cleared first, so that leaving early below reports a frame without the joystick.
    mDrawn = false;
    if (!Steering() || !mRing || !mKnob) return;
    float scale = PixelScale * ctx.ScreenHeight() / 1080.0f;
    ScreenSprite ring;
    ring.Pixels = Centred(mAnchor, PixelSize(*mRing, scale));
    ring.Tint = kTint;
    ctx.DrawSprite(*mRing, ring);
    ScreenSprite knob;
    knob.Pixels = Centred(KnobCentre(ctx.ScreenHeight()), PixelSize(*mKnob, scale));
    knob.Tint = kTint;
    ctx.DrawSprite(*mKnob, knob);
    mDrawn = true;
}

}  // namespace Brackenholt
