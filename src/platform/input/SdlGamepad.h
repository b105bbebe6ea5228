#pragma once
// Private to the engine layer: an SDL adapter, inside SdlInputSource.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/input/SdlGamepad.h is private to the engine layer (src/platform)"
#endif
#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/StickDrag.h"

union SDL_Event;

namespace Brackenholt {

/// Game controllers through SDL's game controller layer: the buttons arrive as keys (A, B,
/// X, Y, Start, Back and the D-pad as the Pad keys), the left stick as a drag of the pointer
/// (StickDrag). Controllers are opened as SDL reports them, also those attached at start.
class SdlGamepad {
public:
    SdlGamepad();
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    /// Takes a controller event; false for every other event.
    bool Handle(const SDL_Event& event, std::vector<InputEvent>& out);
    /// After the frame's events: the stick's drag on a screen of `screen` pixels.
    void EndPoll(Vec2 screen, bool pointerBusy, std::vector<InputEvent>& out) {
        mStick.Update(screen, pointerBusy, out);
    }
    /// A touch or the mouse takes the pointer: the stick's drag ends first.
    void YieldPointer(std::vector<InputEvent>& out) { mStick.Release(out); }
    bool StickDragging() const { return mStick.Dragging(); }

private:
    void Open(int deviceIndex);
    void Close(std::int32_t instanceId, std::vector<InputEvent>& out);

    bool mStarted = false;
    std::vector<void*> mControllers;  // SDL_GameController*, kept out of this header
    /// The controller whose left stick steers: the last one moved.
    std::int32_t mStickOwner = -1;
    StickDrag mStick;
};

}  // namespace Brackenholt
