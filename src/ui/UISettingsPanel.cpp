/*
 * Turns clicks in the settings panel into changes on the OptionsService and writes the resulting
 * values back into the labels. The panel keeps no setting of its own: after a change, Refresh
 * reads the values again from the service, and fullscreen from the renderer where there is one.
 * OnInit does the wiring and the first Refresh, and the subscriptions are bound to the panel's
 * object.
 */
#include "ui/UISettingsPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/Renderer.h"
#include "settings/OptionsService.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UISettingsPanel);

namespace {

// Rounds to the nearest whole percent where a bare cast would cut off: 0.696 shows as 70%, not
// 69%.
std::string Percent(float volume) { return fmt::format("{}%", static_cast<int>(std::lround(volume * 100))); }

// The window is the truth about fullscreen: F11 switches it too.
bool FullscreenNow(OptionsService& options) {
    // With no renderer service there is no window to ask, so the stored setting answers.
    Renderer* renderer = Engine::Current().Service<Renderer>();
    return renderer ? renderer->IsFullscreen() : options.Settings().Fullscreen;
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void UISettingsPanel::DeclareFields(FieldList<UISettingsPanel>& f) {
    // The names are plain strings, so the compiler cannot catch one that no longer fits its
    // member.
    f.Add("BtnClose", &UISettingsPanel::BtnClose)
        .Add("BtnMusicDown", &UISettingsPanel::BtnMusicDown)
        .Add("BtnMusicUp", &UISettingsPanel::BtnMusicUp)
        .Add("MusicValue", &UISettingsPanel::MusicValue)
        .Add("BtnEffectsDown", &UISettingsPanel::BtnEffectsDown)
        .Add("BtnEffectsUp", &UISettingsPanel::BtnEffectsUp)
        .Add("EffectsValue", &UISettingsPanel::EffectsValue)
        .Add("BtnShake", &UISettingsPanel::BtnShake)
        .Add("ShakeValue", &UISettingsPanel::ShakeValue)
        .Add("BtnFlashing", &UISettingsPanel::BtnFlashing)
        .Add("FlashingValue", &UISettingsPanel::FlashingValue)
        .Add("BtnFullscreen", &UISettingsPanel::BtnFullscreen)
        .Add("FullscreenValue", &UISettingsPanel::FullscreenValue)
        .Add("BtnLanguage", &UISettingsPanel::BtnLanguage)
        .Add("LanguageValue", &UISettingsPanel::LanguageValue);
}

// A plain function pointer keeps the change free of captures, so it gets the service as its
// argument. Without a service the click still sounds, and Refresh leaves the labels as they are.
void UISettingsPanel::OnClick(Ref<Button>& button, void (*change)(OptionsService&)) {
    button->OnClick()
        .Subscribe([this, change] {
            PlaySfx("ButtonClick");
            if (OptionsService* options = OptionsService::Current()) change(*options);
            Refresh();
        })
        .BindTo(Object());
}

void UISettingsPanel::OnInit(std::shared_ptr<PanelData>) {
    // Wired apart from the others: closing needs the panel itself, which a capture-free change
    // cannot carry, and no Refresh has to follow it.
    BtnClose->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            CloseSelf();
        })
        .BindTo(Object());
    // Each press starts from the volume stored at that moment, so repeated presses add up.
    OnClick(BtnMusicDown,
            [](OptionsService& o) { o.SetMusicVolume(o.Settings().MusicVolume - OptionsService::VolumeStep); });
    OnClick(BtnMusicUp,
            [](OptionsService& o) { o.SetMusicVolume(o.Settings().MusicVolume + OptionsService::VolumeStep); });
    OnClick(BtnEffectsDown,
            [](OptionsService& o) { o.SetEffectsVolume(o.Settings().EffectsVolume - OptionsService::VolumeStep); });
    OnClick(BtnEffectsUp,
            [](OptionsService& o) { o.SetEffectsVolume(o.Settings().EffectsVolume + OptionsService::VolumeStep); });
    OnClick(BtnShake, [](OptionsService& o) { o.SetScreenShake(!o.Settings().ScreenShake); });
    OnClick(BtnFlashing, [](OptionsService& o) { o.SetReducedFlashing(!o.Settings().ReducedFlashing); });
    // Negates what the window shows, not the stored flag: if F11 has made it fullscreen while the
    // flag is still false, the click asks for false.
    OnClick(BtnFullscreen, [](OptionsService& o) { o.SetFullscreen(!FullscreenNow(o)); });
    OnClick(BtnLanguage, [](OptionsService& o) {
        o.SetLanguage(o.Settings().Language == GameSettings::English ? GameSettings::Chinese : GameSettings::English);
    });
    Refresh();
}

void UISettingsPanel::Refresh() {
    OptionsService* options = OptionsService::Current();
    if (!options) return;
    const GameSettings& s = options->Settings();
    SetText(MusicValue, Percent(s.MusicVolume));
    SetText(EffectsValue, Percent(s.EffectsVolume));
    SetText(ShakeValue, s.ScreenShake ? OnText : OffText);
    // On means that flashing is reduced, not that it is shown in full.
    SetText(FlashingValue, s.ReducedFlashing ? OnText : OffText);
    SetText(FullscreenValue, FullscreenNow(*options) ? OnText : OffText);
    SetText(LanguageValue, s.Language == GameSettings::English ? EnglishText : ChineseText);
}

}  // namespace Brackenholt
