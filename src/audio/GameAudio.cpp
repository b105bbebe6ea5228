#include "audio/GameAudio.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"

namespace Brackenholt {

bool PlaySfx(const std::string& name) {
    if (!Engine::HasCurrent()) return false;
    SoundPlayer* player = Engine::Current().Service<SoundPlayer>();
    return player && player->Play(name);
}

}  // namespace Brackenholt
