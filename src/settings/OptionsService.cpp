/*
 * Puts a pause button and a settings gear into panels as they open, turns back keys into closing
 * or pausing, and passes each setting on to whatever obeys it. The constructor loads the settings,
 * subscribes to opened panels and applies everything; afterwards BeginFrame handles the keys and
 * shows or hides both buttons. A setter that finds a change updates mSettings, the store and the
 * consumer. Engine services may be absent, and the work that needs one is then skipped.
 */
#include "settings/OptionsService.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "controls/DragJoystick.h"
#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/VolumeCurve.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Localization.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"
#include "settings/Accessibility.h"
#include "settings/TranslationTable.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"
#include "ui/UIGamePassPanel.h"
#include "ui/UIGameStartPanel.h"
#include "ui/UIPausePanel.h"
#include "ui/UISettingsPanel.h"

namespace Brackenholt {

namespace {

// Whole percent, so that repeated steps of 0.1 land on the values shown.
float RoundedVolume(float volume) { return std::round(std::clamp(volume, 0.0f, 1.0f) * 100.0f) / 100.0f; }

// The start screen's own pop-ups, which the gear must not sit on.
std::vector<PanelElement*> StartScreenPopUps(UIGameStartPanel& start) {
    // Entries can be null, so callers test each one. Back closes only the first one shown, in this
    // order.
    return {start.CoinUpgradePanel.Get(), start.AchivementPanel.Get(), start.DifficultyPanel.Get()};
}

}  // namespace

OptionsService::OptionsService(Engine& engine) : mEngine(engine) {
    if (auto* store = engine.Service<KeyValueStore>()) mSettings = GameSettings::Load(*store);
    // The table is handed over before ApplyAll below, so that a stored English setting finds its
    // texts when translation is switched on.
    if (auto* localization = engine.Service<Localization>())
        if (auto table = engine.Assets().Get<TranslationTable>(EnglishTable)) localization->SetTable(table->Entries);
    // Only panels opened from now on get a button, so the service has to exist before the HUD or
    // the start screen opens.
    if (auto* panels = engine.Service<PanelManager>())
        mPanels = panels->OnOpened().Subscribe([this](const std::string& name) { OnPanelOpened(name); });
    ApplyAll(true);
}

OptionsService::~OptionsService() = default;

OptionsService* OptionsService::Current() {
    return Engine::HasCurrent() ? Engine::Current().Service<OptionsService>() : nullptr;
}

// Each opening makes a fresh copy and overwrites the handle, since the earlier copy went with its
// panel.
void OptionsService::OnPanelOpened(const std::string& name) {
    if (name == UIGamePanel::Name) {
        mPauseButton = AttachButton(name, PauseButtonTemplate, [this] { Pause(); });
    } else if (name == UIGameStartPanel::Name) {
        mGear = AttachButton(name, SettingsButtonTemplate, [this] { OpenSettings(); });
    }
}

// A copy of the button's template becomes the panel's last child: drawn over its elements,
// destroyed with it, and unknown to the panel's own bindings.
ObjectHandle OptionsService::AttachButton(const std::string& panelName, const char* templateName,
                                          std::function<void()> onClick) {
    // The event carries only a name while Get needs a type, so each panel that receives a button
    // has its own line here; other names leave panel null.
    auto* panels = mEngine.Service<PanelManager>();
    Panel* panel = nullptr;
    if (panels && panelName == UIGamePanel::Name) panel = panels->Get<UIGamePanel>();
    if (panels && panelName == UIGameStartPanel::Name) panel = panels->Get<UIGameStartPanel>();
    GameObject* proto = FindTemplate(mEngine, templateName);
    // An empty handle is a normal result: BeginFrame finds nothing behind it and leaves that
    // button alone.
    if (!panel || !proto) return {};
    GameObject* copy = mEngine.GetWorld().Instantiate(*proto, &panel->Object());
    copy->SetActive(true);
    if (auto* button = copy->GetComponent<Button>())
        button->OnClick()
            .Subscribe([onClick = std::move(onClick)] {
                PlaySfx("ButtonClick");
                onClick();
            })
            .BindTo(*copy);
    return copy->Handle();
}

// The level-up choice and the chest are not tested, so a back key can open the pause overlay over
// them, although the pause button is hidden then.
bool OptionsService::CanPause() const {
    auto* panels = mEngine.Service<PanelManager>();
    return panels && Player::Default && panels->Get<UIGamePanel>() && !panels->Get<UIPausePanel>() &&
           !panels->Get<UIGameOverPanel>() && !panels->Get<UIGamePassPanel>();
}

bool OptionsService::PausingOverlayOpen() const {
    auto* panels = mEngine.Service<PanelManager>();
    if (!panels) return false;
    if (panels->Get<UIPausePanel>() || panels->Get<UISettingsPanel>() || panels->Get<UIGameOverPanel>() ||
        panels->Get<UIGamePassPanel>())
        return true;
    UIGamePanel* hud = panels->Get<UIGamePanel>();
    if (!hud) return false;
    const PanelElement* choice = hud->ExpUpgradePanel.Get();
    const PanelElement* chest = hud->TreasureChestPanel.Get();
    return (choice && choice->IsShown()) || (chest && chest->IsShown());
}

bool OptionsService::Pause() {
    if (!CanPause()) return false;
    mEngine.Service<PanelManager>()->Open<UIPausePanel>(nullptr, PanelManager::Level::Top);
    return true;
}

void OptionsService::OpenSettings() {
    if (auto* panels = mEngine.Service<PanelManager>())
        panels->Open<UISettingsPanel>(nullptr, PanelManager::Level::Top);
}

// The topmost thing a back key can close is closed; with nothing to close it pauses a run.
bool OptionsService::Back(PanelManager& panels, bool mayPause) {
    // Settings can lie over the pause overlay, so they are looked at first: with both open, one
    // key press closes settings and the next closes pause.
    if (auto* settings = panels.Get<UISettingsPanel>()) {
        panels.Close(*settings);
        return true;
    }
    if (auto* pause = panels.Get<UIPausePanel>()) {
        panels.Close(*pause);
        return true;
    }
    // While the start screen is open the method ends in this block, pop-up or not, so the pause at
    // the bottom is not reached.
    if (auto* start = panels.Get<UIGameStartPanel>()) {
        for (PanelElement* popUp : StartScreenPopUps(*start))
            if (popUp && popUp->IsShown()) {
                popUp->Hide();
                return true;
            }
        return false;
    }
    return mayPause && Pause();
}

void OptionsService::BeginFrame(Engine& engine) {
    Input* input = engine.Service<Input>();
    auto* panels = engine.Service<PanelManager>();
    if (input && panels) {
        // These three keys may pause as well as close; B alone during a run finds nothing to close
        // and does nothing. Several keys in one frame still make one call.
        bool opens = input->KeyPressed(Key::Escape) || input->KeyPressed(Key::Back) || input->KeyPressed(Key::PadStart);
        if (opens || input->KeyPressed(Key::PadB)) Back(*panels, opens);
    }
    if (GameObject* gear = mGear.Get()) {
        auto* start = gear->Parent() ? gear->Parent()->GetComponent<UIGameStartPanel>() : nullptr;
        bool covered = false;
        if (start)
            for (PanelElement* popUp : StartScreenPopUps(*start)) covered = covered || (popUp && popUp->IsShown());
        // Equality means the state is wrong: active while covered, or inactive while uncovered.
        // Only then is SetActive called, so a settled gear is not touched every frame.
        if (gear->ActiveSelf() == covered) gear->SetActive(!covered);
    }
    // A bright pause button over a screen that has already stopped the run only invites a
    // pointless tap; it comes back with the running game.
    if (GameObject* pause = mPauseButton.Get()) {
        bool covered = PausingOverlayOpen();
        if (pause->ActiveSelf() == covered) pause->SetActive(!covered);
    }
}

void OptionsService::ApplyAll(bool startup) {
    Accessibility::ScreenShake = mSettings.ScreenShake;
    Accessibility::ReducedFlashing = mSettings.ReducedFlashing;
    ApplyVolumes();
    ApplyLanguage();
    // A first launch leaves the window as the platform made it.
    if (!startup || mSettings.Fullscreen)
        if (auto* renderer = mEngine.Service<Renderer>()) renderer->SetFullscreen(mSettings.Fullscreen);
}

// The sliders are positions; the ear hears their steps as even only on a dB scale.
void OptionsService::ApplyVolumes() {
    // mSettings keeps the slider position; only the backend sees the converted gain.
    if (auto* player = mEngine.Service<ClipSoundPlayer>()) {
        player->Backend().SetMusicVolume(VolumeCurve::Gain(mSettings.MusicVolume));
        player->Backend().SetEffectsVolume(VolumeCurve::Gain(mSettings.EffectsVolume));
    }
}

void OptionsService::ApplyLanguage() {
    if (auto* localization = mEngine.Service<Localization>())
        localization->SetEnabled(mSettings.Language == GameSettings::English);
}

void OptionsService::StoreFloat(const char* key, float value) {
    if (auto* store = mEngine.Service<KeyValueStore>()) store->SetFloat(key, value);
}

void OptionsService::StoreFlag(const char* key, bool on) {
    if (auto* store = mEngine.Service<KeyValueStore>()) store->SetInt(key, on ? 1 : 0);
}

void OptionsService::SetMusicVolume(float volume) {
    // Rounding comes before the comparison, so exact float equality works: at 1.0 a step up asks
    // for 1.1, is clamped to 1.0, matches and returns without a store write.
    volume = RoundedVolume(volume);
    if (volume == mSettings.MusicVolume) return;
    mSettings.MusicVolume = volume;
    StoreFloat(GameSettings::MusicVolumeKey, volume);
    ApplyVolumes();
}

void OptionsService::SetEffectsVolume(float volume) {
    volume = RoundedVolume(volume);
    if (volume == mSettings.EffectsVolume) return;
    mSettings.EffectsVolume = volume;
    StoreFloat(GameSettings::EffectsVolumeKey, volume);
    ApplyVolumes();
}

void OptionsService::SetScreenShake(bool on) {
    if (on == mSettings.ScreenShake) return;
    mSettings.ScreenShake = on;
    StoreFlag(GameSettings::ScreenShakeKey, on);
    // Game code reads this static rather than the service, so it has to change together with
    // mSettings.
    Accessibility::ScreenShake = on;
}

void OptionsService::SetReducedFlashing(bool on) {
    if (on == mSettings.ReducedFlashing) return;
    mSettings.ReducedFlashing = on;
    StoreFlag(GameSettings::ReducedFlashingKey, on);
    Accessibility::ReducedFlashing = on;
}

void OptionsService::SetFullscreen(bool on) {
    // F11 switches the window too, behind the settings' back: follow the window.
    if (auto* renderer = mEngine.Service<Renderer>()) renderer->SetFullscreen(on);
    // The window call must stay ahead of this return: if F11 made the window fullscreen while the
    // setting is still false, choosing off has to reach the renderer although nothing needs
    // storing.
    if (on == mSettings.Fullscreen) return;
    mSettings.Fullscreen = on;
    StoreFlag(GameSettings::FullscreenKey, on);
}

void OptionsService::SetLanguage(const std::string& language) {
    // Anything but "en" becomes "zh", as in GameSettings::Load, so asking for "fr" while Chinese
    // is set changes nothing.
    std::string chosen = language == GameSettings::English ? GameSettings::English : GameSettings::Chinese;
    if (chosen == mSettings.Language) return;
    mSettings.Language = chosen;
    if (auto* store = mEngine.Service<KeyValueStore>()) store->SetString(GameSettings::LanguageKey, chosen);
    ApplyLanguage();
}

// Order matters: the OptionsService constructor looks up Localization and would skip the table and
// the language if it were added later. The store, panel manager, renderer and clip player must be
// there by then too. UiFocus is placed behind UiSystem and left out when there is none.
void InstallOptions(Engine& engine) {
    engine.AddService(std::make_unique<Localization>());
    if (engine.Service<UiSystem>()) engine.AddServiceAfter<UiSystem>(std::make_unique<UiFocus>(engine));
    engine.AddService(std::make_unique<OptionsService>(engine));
    engine.AddService(std::make_unique<DragJoystick>(engine));
}

}  // namespace Brackenholt
