/*
 * Looks up the current engine's sound player anew on each call and forwards the request to it;
 * without an engine or a player, PlaySfx returns false and the music calls do nothing.
 */
#include "audio/GameAudio.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"

namespace Brackenholt {
namespace {

SoundPlayer* Player() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().Service<SoundPlayer>();
}

}  // namespace

bool PlaySfx(const std::string& name) {
    SoundPlayer* player = Player();
    return player && player->Play(name);
}

void PlayMusic(const std::string& track) {
    if (SoundPlayer* player = Player()) player->PlayMusic(track);
}

void StopMusic() {
    if (SoundPlayer* player = Player()) player->StopMusic();
}

}  // namespace Brackenholt
