#pragma once
// Private to the engine layer: an SDL adapter; the platform installs it (Platform.h).
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/input/SdlInputSource.h is private to the engine layer (src/platform)"
#endif
#include <cstdint>
#include <memory>

#include "platform/input/InputSource.h"

namespace Brackenholt {

class SdlGamepad;

/// Input from SDL's event queue. The pointer is the first finger down or the left mouse
/// button: mouse events that SDL made from a touch are ignored, and a press that arrives
/// both as a mouse button and as a touch made from it counts once. Positions are mapped
/// to the window's output pixels (or `fallbackPixels` for events of no window). Game
/// controllers come through SdlGamepad: buttons as keys, the left stick as a drag.
class SdlInputSource : public InputSource {
public:
    explicit SdlInputSource(Vec2 fallbackPixels = Vec2{1920, 1080});
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Poll(std::uint64_t frame, std::vector<InputEvent>& out) override;

private:
    void Press(bool& source, Vec2 position, std::vector<InputEvent>& out);
    void Release(bool& source, Vec2 position, std::vector<InputEvent>& out);

    Vec2 mFallbackPixels;
    bool mStarted = false;
    bool mFinger = false;
    std::int64_t mFingerTouch = 0;
    std::int64_t mFingerId = 0;
    bool mMouse = false;
    std::unique_ptr<SdlGamepad> mGamepad;
    bool mPressDeferred = false;
    Vec2 mDeferredAt{};
};

}  // namespace Brackenholt
