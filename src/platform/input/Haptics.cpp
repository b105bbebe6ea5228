/*
 * Clamps and records each vibration request, then, if a device is to be driven, passes it to the
 * browser's motor or to every opened controller.
 */
#include "platform/input/Haptics.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
extern "C" {
int brackenholt_can_vibrate();
void brackenholt_vibrate(int milliseconds);
}
#endif

namespace Brackenholt {

namespace {

#ifndef __EMSCRIPTEN__
// The controllers SdlGamepad has opened; SDL hands out each opened one by its instance id.
template <class Visit>
void ForEachController(Visit visit) {
    // SDL counts controllers that have not been opened too; the lookup gives null for those, and
    // they are skipped.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) visit(c);
}
#endif

}  // namespace

Haptics::Haptics(bool device) : mDevice(device) {}

bool Haptics::CanVibrate() const {
    if (!mDevice) return false;
#ifdef __EMSCRIPTEN__
    return brackenholt_can_vibrate() != 0;
#else
    bool any = false;
    ForEachController([&any](SDL_GameController* c) { any = any || SDL_GameControllerHasRumble(c); });
    return any;
#endif
}

void Haptics::Vibrate(int milliseconds, float strength) {
    // Clamped before recording, so a request for 0 ms is kept as 1 and one for 5000 as 2000.
    milliseconds = std::clamp(milliseconds, 1, 2000);
    strength = std::clamp(strength, 0.0f, 1.0f);
    mRequested.push_back(Pulse{milliseconds, strength});
    if (!mDevice) return;
#ifdef __EMSCRIPTEN__
    brackenholt_vibrate(milliseconds);
#else
    // Strength 0.5 becomes 32767 of 65535, the same for both motors.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    ForEachController([&](SDL_GameController* c) {
        SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(milliseconds));
    });
#endif
}

}  // namespace Brackenholt
