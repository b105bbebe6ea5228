#pragma once
#include <memory>

#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

namespace Brackenholt {

class OptionsService;

/// The settings, over the start screen or the pause overlay: music and effects volume in
/// steps, screen shake, reduced flashing, fullscreen and the language, each shown with its
/// value and changed at once through the OptionsService.
class UISettingsPanel : public Panel {
public:
    static constexpr const char* Name = "UISettingsPanel";
    static constexpr const char* OnText = "开";
    static constexpr const char* OffText = "关";
    static constexpr const char* ChineseText = "中文";
    static constexpr const char* EnglishText = "English";

    Ref<Button> BtnClose;
    Ref<Button> BtnMusicDown;
    Ref<Button> BtnMusicUp;
    Ref<Text> MusicValue;
    Ref<Button> BtnEffectsDown;
    Ref<Button> BtnEffectsUp;
    Ref<Text> EffectsValue;
    Ref<Button> BtnShake;
    Ref<Text> ShakeValue;
    Ref<Button> BtnFlashing;
    Ref<Text> FlashingValue;
    Ref<Button> BtnFullscreen;
    Ref<Text> FullscreenValue;
    Ref<Button> BtnLanguage;
    Ref<Text> LanguageValue;

    static void DeclareFields(FieldList<UISettingsPanel>& f);

    void OnInit(std::shared_ptr<PanelData> data) override;
    /// Shows every setting's current value.
    void Refresh();

private:
    void OnClick(Ref<Button>& button, void (*change)(OptionsService&));
};

}  // namespace Brackenholt
