#include "ui/UIGamePassPanel.h"

#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "ui/RunSummary.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIGamePassPanel);

void UIGamePassPanel::OnInit(std::shared_ptr<PanelData> data) {
    TakeData(data);
    GetEngine().GetTime().SetTimeScale(0);
    if (Text* summary = SummaryText.Get()) summary->SetText(RunSummary::Now().Text());
    BtnBackToStart->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            Engine& engine = GetEngine();
            CloseSelf();  // closing sets the time scale back to 1
            engine.GetWorld().LoadScene("GameStart");
        })
        .BindTo(Object());
    PlaySfx("GamePass");
}

void UIGamePassPanel::OnClose() { GetEngine().GetTime().SetTimeScale(1); }

}  // namespace Brackenholt
