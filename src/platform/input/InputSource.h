#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"

namespace Brackenholt {

/// Where input events come from: SDL's event queue, or a script of events by frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events of this frame (Time::FrameCount, the first frame is 0).
    virtual void Poll(std::uint64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace Brackenholt
