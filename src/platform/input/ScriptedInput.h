#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/InputSource.h"

namespace Brackenholt {

/// Input for headless runs, tests and replays: events queued for given frames
/// (Time::FrameCount, the first frame is 0), delivered in the order queued. An event
/// queued for a frame already past comes with the next poll.
class ScriptedInput : public InputSource {
public:
    ScriptedInput& At(std::uint64_t frame, const InputEvent& event);
    ScriptedInput& PointerDown(std::uint64_t frame, Vec2 pixels);
    ScriptedInput& PointerMove(std::uint64_t frame, Vec2 pixels);
    ScriptedInput& PointerUp(std::uint64_t frame, Vec2 pixels);
    /// Down at `frame`, up at the frame after.
    ScriptedInput& Tap(std::uint64_t frame, Vec2 pixels);
    /// Down at `frame` on `from`, a move each frame after, up on `to` at `frame + frames`.
    ScriptedInput& Drag(std::uint64_t frame, Vec2 from, Vec2 to, int frames);
    ScriptedInput& RightClick(std::uint64_t frame, Vec2 pixels);
    ScriptedInput& KeyDown(std::uint64_t frame, Key key);
    ScriptedInput& KeyUp(std::uint64_t frame, Key key);
    /// Down at `frame`, up at the frame after.
    ScriptedInput& KeyTap(std::uint64_t frame, Key key);
    ScriptedInput& Wheel(std::uint64_t frame, float steps);
    ScriptedInput& Quit(std::uint64_t frame);

    void Poll(std::uint64_t frame, std::vector<InputEvent>& out) override;
    std::size_t Pending() const { return mQueue.size() - mNext; }

private:
    struct Timed {
        std::uint64_t Frame;
        InputEvent Event;
    };
    std::vector<Timed> mQueue;  // sorted by frame, stable
    std::size_t mNext = 0;
};

}  // namespace Brackenholt
