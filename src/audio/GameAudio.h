#pragma once
#include <string>

namespace Brackenholt {

/// Plays a sound of the "sfx" bundle once through the running engine's sound player;
/// nothing happens when there is none.
bool PlaySfx(const std::string& name);

/// The music tracks (content/music/<Name>.ogg).
namespace MusicTrack {
inline constexpr const char* Title = "Title";
inline constexpr const char* Run = "Run";
inline constexpr const char* Boss = "Boss";  // while a mini-boss lives
}  // namespace MusicTrack

/// Loops a track through the running engine's sound player (the one playing goes on); fades
/// the music out. Nothing happens when there is no player.
void PlayMusic(const std::string& track);
void StopMusic();

}  // namespace Brackenholt
