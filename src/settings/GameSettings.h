#pragma once
#include <string>

namespace Brackenholt {

class KeyValueStore;

/// The player's settings as the store keeps them, each under a key of its own. Reading
/// writes nothing, so a first launch leaves the store as it was; an absent key (or one of
/// another type) reads as the default.
struct GameSettings {
    static constexpr const char* MusicVolumeKey = "settings.music_volume";
    static constexpr const char* EffectsVolumeKey = "settings.effects_volume";
    static constexpr const char* ScreenShakeKey = "settings.screen_shake";
    static constexpr const char* ReducedFlashingKey = "settings.reduced_flashing";
    static constexpr const char* FullscreenKey = "settings.fullscreen";
    static constexpr const char* LanguageKey = "settings.language";
    /// The game's own texts, and the one translation of them.
    static constexpr const char* Chinese = "zh";
    static constexpr const char* English = "en";

    float MusicVolume = 1;
    float EffectsVolume = 1;
    bool ScreenShake = true;
    bool ReducedFlashing = false;
    bool Fullscreen = false;
    std::string Language = Chinese;

    static GameSettings Load(const KeyValueStore& store);
    bool operator==(const GameSettings&) const = default;
};

}  // namespace Brackenholt
