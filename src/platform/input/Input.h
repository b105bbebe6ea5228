#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Signal.h"
#include "platform/input/InputSource.h"

namespace Brackenholt {

class Engine;

/// The input state of the frame, polled from its source at the start of each frame: the
/// pointer (primary touch or left mouse button), the right button, the wheel and keys.
/// "Pressed" and "Released" mean this frame; positions are screen pixels, y down. A window
/// close asks the engine to quit. Game code cannot tell an SDL source from a script.
class Input : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Input;
    explicit Input(std::unique_ptr<InputSource> source);
    /// Adds an Input over the source to the engine; add it first, so the frame sees it.
    static Input* Install(Engine& engine, std::unique_ptr<InputSource> source);
    /// The input of the running engine, or null when it has none.
    static Input* Current();

    bool PointerPressed() const { return mPointerPressed; }
    bool PointerReleased() const { return mPointerReleased; }
    bool PointerHeld() const { return mPointerHeld; }
    /// Where the pointer is (or was last seen).
    Vec2 PointerPosition() const { return mPointerPosition; }
    /// Whether the pointer's current (or last) press came from a controller's stick.
    bool PointerFromStick() const { return mPointerFromStick; }
    bool RightPressed() const { return mRightPressed; }
    /// Whether the player left the game this frame (focus lost, minimised, page hidden).
    bool LeftThisFrame() const { return mLeft; }
    /// Events applied this frame, polled or made (the built-in player's).
    int EventsThisFrame() const { return mEventsThisFrame; }
    bool RightHeld() const { return mRightHeld; }
    /// Wheel steps this frame, positive away from the user.
    float WheelDelta() const { return mWheel; }
    bool KeyHeld(Key key) const { return mHeld[Index(key)]; }
    bool KeyPressed(Key key) const { return mPressed[Index(key)]; }
    bool KeyReleased(Key key) const { return mReleased[Index(key)]; }

    /// Every event as it is applied, in order (a recorder writes them from here).
    Signal<const InputEvent&>& OnEvent() { return mOnEvent; }
    InputSource& Source() { return *mSource; }

    void BeginFrame(Engine& engine) override;
    /// Applies one event to this frame's state as if it had been polled.
    void Apply(const InputEvent& event, Engine* engine = nullptr);

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    std::unique_ptr<InputSource> mSource;
    std::vector<InputEvent> mEvents;
    Signal<const InputEvent&> mOnEvent;
    bool mPointerPressed = false;
    bool mPointerReleased = false;
    bool mPointerHeld = false;
    bool mPointerFromStick = false;
    Vec2 mPointerPosition;
    bool mRightPressed = false;
    bool mLeft = false;
    int mEventsThisFrame = 0;
    bool mRightHeld = false;
    float mWheel = 0;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> mHeld{};
    std::array<bool, kKeys> mPressed{};
    std::array<bool, kKeys> mReleased{};
};

}  // namespace Brackenholt
