#include "platform/web/LateMusic.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/audio/ClipSoundPlayer.h"
#include "platform/core/Engine.h"

// Called by the page once the music's files are in the content folder (PagePrelude.js).
extern "C" EMSCRIPTEN_KEEPALIVE void brackenholt_music_arrived() {
    if (!Brackenholt::Engine::HasCurrent()) return;  // an engine made later reads the folder itself
    if (auto* player = Brackenholt::Engine::Current().Service<Brackenholt::ClipSoundPlayer>()) player->LoadArrivedMusic();
}
#endif
