#include "ui/UIGameOverPanel.h"

#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "ui/RunSummary.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIGameOverPanel);

void UIGameOverPanel::OnInit(std::shared_ptr<PanelData> data) {
    TakeData(data);
    GetEngine().GetTime().SetTimeScale(0);
    if (Text* summary = SummaryText.Get()) summary->SetText(RunSummary::Now().Text());
    // No sound of its own: the hero has just played "Die".
    BtnBackToStart->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            Engine& engine = GetEngine();
            CloseSelf();
            engine.GetWorld().LoadScene("GameStart");
            engine.GetTime().SetTimeScale(1);
        })
        .BindTo(Object());
}

}  // namespace Brackenholt
