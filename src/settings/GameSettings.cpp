#include "settings/GameSettings.h"

#include <algorithm>

#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

namespace {

float Volume(const KeyValueStore& store, const char* key) { return std::clamp(store.GetFloat(key, 1.0f), 0.0f, 1.0f); }

bool Flag(const KeyValueStore& store, const char* key, bool fallback) {
    return store.GetInt(key, fallback ? 1 : 0) != 0;
}

}  // namespace

GameSettings GameSettings::Load(const KeyValueStore& store) {
    GameSettings s;
    s.MusicVolume = Volume(store, MusicVolumeKey);
    s.EffectsVolume = Volume(store, EffectsVolumeKey);
    s.ScreenShake = Flag(store, ScreenShakeKey, true);
    s.ReducedFlashing = Flag(store, ReducedFlashingKey, false);
    s.Fullscreen = Flag(store, FullscreenKey, false);
    // An unknown language (a newer version's, or a hand-edited save) falls back to the game's own.
    std::string language = store.GetString(LanguageKey, Chinese);
    s.Language = language == English ? English : Chinese;
    return s;
}

}  // namespace Brackenholt
