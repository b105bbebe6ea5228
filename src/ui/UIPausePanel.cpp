#include "ui/UIPausePanel.h"

#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/RunKeeper.h"
#include "platform/core/RegisterComponent.h"
#include "platform/input/Input.h"
#include "platform/ui/PanelManager.h"
#include "settings/OptionsService.h"
#include "ui/UISettingsPanel.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIPausePanel);

void UIPausePanel::DeclareFields(FieldList<UIPausePanel>& f) {
    f.Add("BtnResume", &UIPausePanel::BtnResume)
        .Add("BtnSettings", &UIPausePanel::BtnSettings)
        .Add("BtnBackToStart", &UIPausePanel::BtnBackToStart);
}

void UIPausePanel::OnInit(std::shared_ptr<PanelData>) {
    Engine& engine = GetEngine();
    mPause = engine.GetTime().ClaimPause("UIPausePanel");
    engine.GetWorld().SetSceneFrozen(true);
    mFrozen = true;
    // The hero misses the release of a drag held into the pause, and its footsteps would
    // loop on: both end now.
    if (Player::Default) Player::Default->InitInput();

    GameObject& self = Object();
    BtnResume->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            CloseSelf();
        })
        .BindTo(self);
    BtnSettings->OnClick()
        .Subscribe([] {
            PlaySfx("ButtonClick");
            if (OptionsService* options = OptionsService::Current()) options->OpenSettings();
        })
        .BindTo(self);
    BtnBackToStart->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            BackToStart();
        })
        .BindTo(self);
}

void UIPausePanel::BackToStart() {
    Engine& engine = GetEngine();
    if (auto* panels = engine.Service<PanelManager>()) panels->Close<UISettingsPanel>();
    CloseSelf();
    RunKeeper::Discard();
    engine.GetWorld().LoadScene("GameStart");
    engine.GetTime().SetTimeScale(1);
}

void UIPausePanel::Thaw() {
    if (!mFrozen) return;
    mFrozen = false;
    Engine& engine = GetEngine();
    engine.GetWorld().SetSceneFrozen(false);
    mPause.Release();
    // A drag held through the pause ends with it: the hero dropped its touch-down point when
    // the pause began, so the finger lands again to steer.
    if (Input* input = engine.Service<Input>(); input && input->PointerHeld())
        input->Apply(InputEvent::Pointer(InputEvent::Type::PointerUp, input->PointerPosition()), &engine);
}

}  // namespace Brackenholt
