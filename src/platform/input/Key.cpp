/*
 * Maps keys to their names and back through one table indexed by the enum's value.
 */
#include "platform/input/Key.h"

#include <cstring>

namespace Brackenholt {

namespace {

// The order must match the Key enum: Key::A is 1 and finds "A", Key::Num0 is 27 and finds "0". The
// assertion below checks only the count, so two swapped names would still compile.
const char* const kNames[] = {
    "Unknown", "A",       "B",     "C",   "D",      "E",         "F",          "G",           "H",
    "I",       "J",       "K",     "L",   "M",      "N",         "O",          "P",           "Q",
    "R",       "S",       "T",     "U",   "V",      "W",         "X",          "Y",           "Z",
    "0",       "1",       "2",     "3",   "4",      "5",         "6",          "7",           "8",
    "9",       "F1",      "F2",    "F3",  "F4",     "F5",        "F6",         "F7",          "F8",
    "F9",      "F10",     "F11",   "F12", "Escape", "Enter",     "Space",      "Tab",         "Backspace",
    "Delete",  "Left",    "Right", "Up",  "Down",   "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "Back", "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadUp", "PadDown",
    "PadLeft", "PadRight"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Key::Count), "a name for every key");

}  // namespace

const char* KeyName(Key key) {
    int i = static_cast<int>(key);
    // A value outside the enum, Count included, gives "Unknown".
    return (i >= 0 && i < static_cast<int>(Key::Count)) ? kNames[i] : kNames[0];
}

// Compares exactly, so "escape" does not find Escape. The name must not be null, as strcmp reads
// it.
Key KeyFromName(const char* name) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (std::strcmp(kNames[i], name) == 0) return static_cast<Key>(i);
    return Key::Unknown;
}

}  // namespace Brackenholt
