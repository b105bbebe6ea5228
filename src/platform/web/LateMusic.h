#pragma once

namespace Brackenholt {

/// Whether the music tracks come after the first frame rather than with the content: the
/// page fetches them once the game shows, so that a phone's first load is smaller. The sound
/// player takes them when they arrive (ClipSoundPlayer::LoadArrivedMusic).
#ifdef __EMSCRIPTEN__
constexpr bool kMusicArrivesLater = true;
#else
constexpr bool kMusicArrivesLater = false;
#endif

}  // namespace Brackenholt
