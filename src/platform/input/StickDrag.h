#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace Brackenholt {

/// Turns a controller's stick into a drag of the pointer, so that it steers exactly like a
/// touch: leaving the dead zone presses at a virtual touch-down point, tilting holds the
/// pointer away from that point by the tilt, coming back to the centre releases. Its
/// events carry FromStick, so the UI never takes them for a tap.
class StickDrag {
public:
    /// Tilts below this (0..1) count as the stick at rest.
    static constexpr float DeadZone = 0.3f;
    /// Pixels from the touch-down point at full tilt, on a screen 1080 pixels high.
    static constexpr float ReachPixels = 120;

    /// Where a stick drag begins on a screen of the given pixels: left of centre, low,
    /// where a thumb rests on a phone held sideways.
    static Vec2 AnchorFor(Vec2 screen) { return {screen.x * 0.2f, screen.y * 0.7f}; }

    /// The stick's axes, each -1..1, x to the right and y downward (as controllers report).
    void SetAxes(Vec2 axes) { mAxes = axes; }
    Vec2 Axes() const { return mAxes; }
    bool Dragging() const { return mDragging; }

    /// Appends this frame's pointer events for a screen of `screen` pixels. While
    /// `pointerBusy` (a finger or mouse button holds the pointer) the stick is ignored.
    void Update(Vec2 screen, bool pointerBusy, std::vector<InputEvent>& out);
    /// Ends a drag now (a touch takes the pointer over); nothing when not dragging.
    void Release(std::vector<InputEvent>& out);

private:
    Vec2 mAxes{};
    Vec2 mAnchor{};
    Vec2 mLast{};
    bool mDragging = false;
    bool mMoveDue = false;
};

}  // namespace Brackenholt
