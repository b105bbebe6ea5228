#include "ui/UIGameStartPanel.h"

#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIGameStartPanel);

void UIGameStartPanel::DeclareFields(FieldList<UIGameStartPanel>& f) {
    f.Add("BtnStartGame", &UIGameStartPanel::BtnStartGame)
        .Add("BtnCoinUpgrade", &UIGameStartPanel::BtnCoinUpgrade)
        .Add("BtnAchivement", &UIGameStartPanel::BtnAchivement)
        .Add("BtnDifficulty", &UIGameStartPanel::BtnDifficulty)
        .Add("CoinUpgradePanel", &UIGameStartPanel::CoinUpgradePanel)
        .Add("AchivementPanel", &UIGameStartPanel::AchivementPanel)
        .Add("DifficultyPanel", &UIGameStartPanel::DifficultyPanel);
}

void UIGameStartPanel::OnInit(std::shared_ptr<PanelData> data) {
    TakeData(data);
    GetEngine().GetTime().SetTimeScale(1);
    GameObject& self = Object();
    BtnStartGame->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            Global::ResetData();
            CloseSelf();
            GetEngine().GetWorld().LoadScene("Game");
        })
        .BindTo(self);
    BtnCoinUpgrade->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            CoinUpgradePanel->Show();
        })
        .BindTo(self);
    BtnAchivement->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            AchivementPanel->Show();
        })
        .BindTo(self);
    BtnDifficulty->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            DifficultyPanel->Show();
        })
        .BindTo(self);
}

}  // namespace Brackenholt
