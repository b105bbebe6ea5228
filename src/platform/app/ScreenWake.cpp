/*
 * Passes changes of the held state on to the browser or SDL, and releases on destruction.
 */
#include "platform/app/ScreenWake.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
extern "C" void brackenholt_wake_lock(int hold);
#endif

namespace Brackenholt {

ScreenWake::~ScreenWake() { Hold(false); }

void ScreenWake::Hold(bool on) {
    if (on == mHeld) return;
    // Set before the device check, so Held() is right without a device too.
    mHeld = on;
    if (!mDevice) return;
#ifdef __EMSCRIPTEN__
    brackenholt_wake_lock(on ? 1 : 0);
#else
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
#endif
}

}  // namespace Brackenholt
