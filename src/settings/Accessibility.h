#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

/// The comfort switches of the settings that game code reads where it shakes and flashes.
/// They live for the whole application run; the settings set them from the store at start.
class Accessibility {
public:
    /// Off: the camera never shakes.
    static bool ScreenShake;
    /// On: the bomb's screen flash and the red of a hurt enemy are softened.
    static bool ReducedFlashing;

    /// How much of its full strength the bomb's screen flash shows.
    static float FlashStrength() { return ReducedFlashing ? 0.3f : 1.0f; }
    /// The tint of a hurt enemy. Sprite colours multiply, so full red would turn a green
    /// slime into a dark blob; a red-leaning tint keeps its shape and eyes readable.
    static Color HurtTint() { return ReducedFlashing ? Color{1, 0.78f, 0.78f, 1} : Color{1, 0.45f, 0.45f, 1}; }
    /// The mini-boss's dash warning: full red, or a pale red that does not strobe.
    static Color WarningTint() { return ReducedFlashing ? Color{1, 0.62f, 0.62f, 1} : Color::Red(); }
};

}  // namespace Brackenholt
