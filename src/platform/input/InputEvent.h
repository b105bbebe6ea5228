#pragma once
#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace Brackenholt {

/// One input event as the game sees it, whatever its source: the pointer (the primary
/// touch or the left mouse button, already unified), the right button, the wheel, keys,
/// the window's close button, and the player leaving the game (the window lost its focus or
/// was minimised, the page was hidden). Positions are screen pixels from the top-left, y down.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        RightDown,
        RightUp,
        Wheel,
        KeyDown,
        KeyUp,
        Quit,
        Left,
    };
    Type Kind = Type::PointerMove;
    Vec2 Position;
    Key KeyCode = Key::Unknown;
    /// Wheel steps, positive away from the user.
    float Wheel = 0;
    /// A pointer event made from a controller's stick (a drag from a virtual touch-down
    /// point): it steers like a touch, but the UI does not take it as a press.
    bool FromStick = false;

    static InputEvent Pointer(Type kind, Vec2 position) {
        InputEvent e;
        e.Kind = kind;
        e.Position = position;
        return e;
    }
    static InputEvent OfKey(Type kind, Key key) {
        InputEvent e;
        e.Kind = kind;
        e.KeyCode = key;
        return e;
    }
};

}  // namespace Brackenholt
