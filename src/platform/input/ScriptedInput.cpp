/*
 * Keeps a queue of events sorted by frame and hands them out as the frames come. The helper
 * methods all build their events through At, so one place keeps the order, and they return the
 * object for chaining. Poll moves mNext over the delivered events; what lies behind it is still
 * pending.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace Brackenholt {

ScriptedInput& ScriptedInput::At(std::uint64_t frame, const InputEvent& event) {
    // Searching for the first later frame puts a new event after those of the same frame: with 3,
    // 5, 5, 8 pending, another 5 goes before the 8. The search starts at mNext, so an event for a
    // past frame still lands among the pending ones.
    auto at = std::upper_bound(mQueue.begin() + static_cast<std::ptrdiff_t>(mNext), mQueue.end(), frame,
                               [](std::uint64_t f, const Timed& t) { return f < t.Frame; });
    mQueue.insert(at, Timed{frame, event});
    return *this;
}

ScriptedInput& ScriptedInput::PointerDown(std::uint64_t frame, Vec2 pixels) {
    return At(frame, InputEvent::Pointer(InputEvent::Type::PointerDown, pixels));
}

ScriptedInput& ScriptedInput::PointerMove(std::uint64_t frame, Vec2 pixels) {
    return At(frame, InputEvent::Pointer(InputEvent::Type::PointerMove, pixels));
}

ScriptedInput& ScriptedInput::PointerUp(std::uint64_t frame, Vec2 pixels) {
    return At(frame, InputEvent::Pointer(InputEvent::Type::PointerUp, pixels));
}

ScriptedInput& ScriptedInput::Tap(std::uint64_t frame, Vec2 pixels) {
    return PointerDown(frame, pixels).PointerUp(frame + 1, pixels);
}

// A drag at frame 10 from x 0 to x 100 over 4 frames goes down at 10, moves to 25, 50 and 75 at
// frames 11 to 13, then moves to 100 and lifts at 14.
ScriptedInput& ScriptedInput::Drag(std::uint64_t frame, Vec2 from, Vec2 to, int frames) {
    // Also keeps the division below away from zero.
    if (frames < 1) frames = 1;
    PointerDown(frame, from);
    for (int i = 1; i < frames; ++i)
        PointerMove(frame + static_cast<std::uint64_t>(i),
                    from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    return PointerMove(frame + static_cast<std::uint64_t>(frames), to)
        .PointerUp(frame + static_cast<std::uint64_t>(frames), to);
}

ScriptedInput& ScriptedInput::RightClick(std::uint64_t frame, Vec2 pixels) {
    At(frame, InputEvent::Pointer(InputEvent::Type::RightDown, pixels));
    return At(frame + 1, InputEvent::Pointer(InputEvent::Type::RightUp, pixels));
}

ScriptedInput& ScriptedInput::KeyDown(std::uint64_t frame, Key key) {
    return At(frame, InputEvent::OfKey(InputEvent::Type::KeyDown, key));
}

ScriptedInput& ScriptedInput::KeyUp(std::uint64_t frame, Key key) {
    return At(frame, InputEvent::OfKey(InputEvent::Type::KeyUp, key));
}

ScriptedInput& ScriptedInput::KeyTap(std::uint64_t frame, Key key) { return KeyDown(frame, key).KeyUp(frame + 1, key); }

ScriptedInput& ScriptedInput::Wheel(std::uint64_t frame, float steps) {
    InputEvent e;
    e.Kind = InputEvent::Type::Wheel;
    e.Wheel = steps;
    return At(frame, e);
}

ScriptedInput& ScriptedInput::Quit(std::uint64_t frame) {
    InputEvent e;
    e.Kind = InputEvent::Type::Quit;
    return At(frame, e);
}

void ScriptedInput::Poll(std::uint64_t frame, std::vector<InputEvent>& out) {
    while (mNext < mQueue.size() && mQueue[mNext].Frame <= frame) out.push_back(mQueue[mNext++].Event);
    // Delivered events are dropped now and then, so long scripts do not grow without end.
    if (mNext > 1024 && mNext * 2 > mQueue.size()) {
        // With 1500 of 2500 events delivered, 1000 move to the front and mNext restarts at 0 to
        // point at them. Waiting until over half are delivered keeps these moves rare.
        mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<std::ptrdiff_t>(mNext));
        mNext = 0;
    }
}

}  // namespace Brackenholt
