#pragma once
#include <memory>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

class Engine;
class RenderContext;
class Sprite;

/// The drag joystick of a run: a ring where the drag began and a knob under the pointer
/// (kept inside the ring), drawn over the world and under the HUD while the hero is being
/// steered. Nothing is drawn for a press that began on the UI, outside a run, or while the
/// run is paused.
class DragJoystick : public EngineService {
public:
    static constexpr const char* RingSprite = "joystick_ring";
    static constexpr const char* KnobSprite = "joystick_knob";
    /// Screen pixels per art pixel on a screen 1080 pixels high.
    static constexpr float PixelScale = 3;

    explicit DragJoystick(Engine& engine);

    /// Runs after the UI's routing, so it knows whether a press landed on the UI.
    void BeginFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    /// Whether the joystick shows now.
    bool Steering() const;
    /// Whether the last frame drew it.
    bool DrewLastFrame() const { return mDrawn; }
    /// Screen pixels: where the drag began, and where the knob is drawn.
    Vec2 RingCentre() const { return mAnchor; }
    Vec2 KnobCentre(float screenHeight) const;

private:
    void Draw(RenderContext& ctx);

    Engine& mEngine;
    ScopedSubscription mPass;
    std::shared_ptr<const Sprite> mRing;
    std::shared_ptr<const Sprite> mKnob;
    Vec2 mAnchor{};
    Vec2 mPointer{};
    bool mHeld = false;
    bool mBeganOnUi = false;
    bool mDrawn = false;
};

}  // namespace Brackenholt
