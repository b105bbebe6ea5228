#include "platform/input/StickDrag.h"

namespace Brackenholt {

namespace {

InputEvent StickPointer(InputEvent::Type kind, Vec2 at) {
    InputEvent e = InputEvent::Pointer(kind, at);
    e.FromStick = true;
    return e;
}

// A little below the dead zone: a stick resting on its edge must not press and release by turns.
constexpr float kReleaseTilt = StickDrag::DeadZone * 0.8f;

}  // namespace

void StickDrag::Update(Vec2 screen, bool pointerBusy, std::vector<InputEvent>& out) {
    if (pointerBusy) {
        Release(out);
        return;
    }
    float tilt = mAxes.Length();
    if (!mDragging) {
        if (tilt <= DeadZone) return;
        // The move waits for the next frame: a press and a move in one frame would put the
        // touch-down point where the pointer already is, and the drag would have no length.
        mAnchor = AnchorFor(screen);
        mLast = mAnchor;
        mDragging = true;
        mMoveDue = true;
        out.push_back(StickPointer(InputEvent::Type::PointerDown, mAnchor));
        return;
    }
    if (tilt < kReleaseTilt) {
        Release(out);
        return;
    }
    Vec2 clamped = tilt > 1 ? mAxes / tilt : mAxes;
    Vec2 at = mAnchor + clamped * (ReachPixels * screen.y / 1080.0f);
    if (!mMoveDue && at == mLast) return;
    mMoveDue = false;
    mLast = at;
    out.push_back(StickPointer(InputEvent::Type::PointerMove, at));
}

void StickDrag::Release(std::vector<InputEvent>& out) {
    if (!mDragging) return;
    mDragging = false;
    mMoveDue = false;
    out.push_back(StickPointer(InputEvent::Type::PointerUp, mLast));
}

}  // namespace Brackenholt
