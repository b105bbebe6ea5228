#pragma once

namespace Brackenholt {

/// What the player feels through the phone or the controller.
enum class HitFeel {
    Hurt,       ///< the hero loses a point: a tap
    Fall,       ///< the hero falls: a long buzz
    ChestOpen,  ///< a treasure chest opens
};

/// Vibrates for the moment when the player's vibration setting allows; nothing happens in
/// an engine without the options.
void Feel(HitFeel moment);

}  // namespace Brackenholt
