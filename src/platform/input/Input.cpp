/*
 * Turns events into per-frame input state. BeginFrame drops the last frame's edges, polls the
 * source and feeds each event to Apply, which callers may also use directly. Held flags and the
 * pointer position carry over between frames, and press and release edges are derived from those
 * flags.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace Brackenholt {

Input::Input(std::unique_ptr<InputSource> source) : mSource(std::move(source)) {}

Input* Input::Install(Engine& engine, std::unique_ptr<InputSource> source) {
    return engine.AddService(std::make_unique<Input>(std::move(source)));
}

Input* Input::Current() { return Engine::HasCurrent() ? Engine::Current().Service<Input>() : nullptr; }

void Input::BeginFrame(Engine& engine) {
    mPointerPressed = mPointerReleased = mRightPressed = mLeft = false;
    mEventsThisFrame = 0;
    mWheel = 0;
    mPressed.fill(false);
    mReleased.fill(false);
    // Poll appends, so without this the last frame's events would be applied again.
    mEvents.clear();
    mSource->Poll(engine.GetTime().FrameCount(), mEvents);
    for (const InputEvent& e : mEvents) Apply(e, &engine);
}

void Input::Apply(const InputEvent& e, Engine* engine) {
    using T = InputEvent::Type;
    switch (e.Kind) {
        case T::PointerDown:
            // A second down without an up (a script's slip) is a move, not a new press.
            if (!mPointerHeld) {
                mPointerPressed = true;
                mPointerFromStick = e.FromStick;
            }
            mPointerHeld = true;
            mPointerPosition = e.Position;
            break;
        case T::PointerMove: mPointerPosition = e.Position; break;
        case T::PointerUp:
            // A down and an up in one frame leave pressed and released both true and held false.
            if (mPointerHeld) mPointerReleased = true;
            mPointerHeld = false;
            mPointerPosition = e.Position;
            break;
        case T::RightDown:
            if (!mRightHeld) mRightPressed = true;
            mRightHeld = true;
            break;
        case T::RightUp: mRightHeld = false; break;
        case T::Wheel: mWheel += e.Wheel; break;
        case T::KeyDown:
            // Tested before held is set, so a repeated down of a held key is no new press.
            if (!mHeld[Index(e.KeyCode)]) mPressed[Index(e.KeyCode)] = true;
            mHeld[Index(e.KeyCode)] = true;
            break;
        case T::KeyUp:
            if (mHeld[Index(e.KeyCode)]) mReleased[Index(e.KeyCode)] = true;
            mHeld[Index(e.KeyCode)] = false;
            break;
        case T::Quit:
            // Without an engine a quit is still counted and signalled below.
            if (engine) engine->RequestQuit();
            break;
        case T::Left: mLeft = true; break;
    }
    ++mEventsThisFrame;
    // Listeners run after the state has changed, so they can read this event's result.
    mOnEvent.Trigger(e);
}

}  // namespace Brackenholt
