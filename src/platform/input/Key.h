#pragma once

namespace Brackenholt {

/// The keyboard keys the game and its tools know, by our own names.
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    // A phone's back key, and the buttons of a game controller (named by their position
    // on the usual layout: A is the lower face button).
    Back,
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadBack,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Count
};

/// A letter key from 'a'..'z' or 'A'..'Z', or Unknown.
constexpr Key KeyOfLetter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    return Key::Unknown;
}

/// The key's name ("L", "Escape", "F11", ...), also used by recordings.
const char* KeyName(Key key);
/// The key of a name given by KeyName, or Unknown.
Key KeyFromName(const char* name);

}  // namespace Brackenholt
