#pragma once
#include <functional>
#include <string>

#include "platform/core/EngineService.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"
#include "settings/GameSettings.h"

namespace Brackenholt {

class Engine;
class Input;
class PanelManager;

/// Pause and settings, added to the game out of the way of its own screens: a pause button
/// on the HUD and a gear on the start screen (copied into those panels when they open, so
/// the panels' own elements stay as they are), the back keys (Escape, a phone's back key, a
/// controller's Start and B), and the settings themselves, applied at start and stored
/// under their own keys only when the player changes one.
class OptionsService : public EngineService {
public:
    /// The templates copied into the HUD and the start screen.
    static constexpr const char* PauseButtonTemplate = "PauseButton";
    static constexpr const char* SettingsButtonTemplate = "SettingsButton";
    /// The translation used when the language is English.
    static constexpr const char* EnglishTable = "English";
    /// Volume buttons move by this much.
    static constexpr float VolumeStep = 0.1f;

    /// Reads the settings from the engine's store and applies them.
    explicit OptionsService(Engine& engine);
    ~OptionsService() override;

    /// The running engine's, or null.
    static OptionsService* Current();

    const GameSettings& Settings() const { return mSettings; }
    /// Each changes one setting: applied at once, stored only when it differs.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetScreenShake(bool on);
    void SetReducedFlashing(bool on);
    void SetFullscreen(bool on);
    void SetLanguage(const std::string& language);

    /// Whether a run is going on that the pause overlay may stop.
    bool CanPause() const;
    /// Whether a screen that holds the run still is up: the level-up choice, the chest, the
    /// pause or settings overlay, an end screen. The pause button is hidden meanwhile.
    bool PausingOverlayOpen() const;
    /// Opens the pause overlay over the run; false when there is nothing to pause.
    bool Pause();
    void OpenSettings();

    /// Runs after the UI's routing: the back keys, the gear hidden under the start screen's
    /// own pop-ups and the pause button under the screens that already hold the run still.
    void BeginFrame(Engine& engine) override;

private:
    void OnPanelOpened(const std::string& name);
    ObjectHandle AttachButton(const std::string& panelName, const char* templateName, std::function<void()> onClick);
    bool Back(PanelManager& panels, bool mayPause);
    void ApplyAll(bool startup);
    void ApplyVolumes();
    void ApplyLanguage();
    void StoreFloat(const char* key, float value);
    void StoreFlag(const char* key, bool on);

    Engine& mEngine;
    GameSettings mSettings;
    ScopedSubscription mPanels;
    ObjectHandle mGear;
    ObjectHandle mPauseButton;
};

/// Adds pause, settings, translation, controller focus and the drag joystick to a game
/// whose content is loaded.
void InstallOptions(Engine& engine);

}  // namespace Brackenholt
