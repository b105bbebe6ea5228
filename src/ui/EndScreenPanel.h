#pragma once
#include <memory>

#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/PauseClaim.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/RunSummary.h"
#include "ui/ScreenPanel.h"

namespace Brackenholt {

/// What the game-over and pass screens share: shown over the run, which they hold paused, with
/// its summary, and a button back to the start scene. The pause goes when the screen closes,
/// however it closes.
template <class TData>
class EndScreenPanel : public ScreenPanel<TData> {
public:
    /// `name` owns the screen's pause claim.
    explicit EndScreenPanel(const char* name) : mName(name) {}

    Ref<Button> BtnBackToStart;
    /// Time survived, level, kills and coins earned of the run that has just ended.
    Ref<Text> SummaryText;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("BtnBackToStart", &EndScreenPanel::BtnBackToStart).Add("SummaryText", &EndScreenPanel::SummaryText);
    }

    void OnInit(std::shared_ptr<PanelData> data) override {
        this->TakeData(data);
        mPause = this->GetEngine().GetTime().ClaimPause(mName);
        if (Text* summary = SummaryText.Get()) summary->SetText(RunSummary::Now().Text());
        // The run's music gives way to the hero's "Die" or the pass fanfare.
        StopMusic();
        BtnBackToStart->OnClick()
            .Subscribe([this] {
                PlaySfx("ButtonClick");
                Engine& engine = this->GetEngine();
                this->CloseSelf();  // closing releases the pause
                engine.GetWorld().LoadScene("GameStart");
            })
            .BindTo(this->Object());
    }
    void OnClose() override { mPause.Release(); }

private:
    const char* mName;
    PauseClaim mPause;
};

}  // namespace Brackenholt
