#pragma once
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/ScreenPanel.h"

namespace Brackenholt {

class UIGamePassPanelData : public PanelData {};

/// Shown when the last wave is cleared; the run stays frozen until it closes.
class UIGamePassPanel : public ScreenPanel<UIGamePassPanelData> {
public:
    static constexpr const char* Name = "UIGamePassPanel";

    Ref<Button> BtnBackToStart;
    /// Time survived, level, kills and coins earned of the run that has just ended.
    Ref<Text> SummaryText;

    static void DeclareFields(FieldList<UIGamePassPanel>& f) {
        f.Add("BtnBackToStart", &UIGamePassPanel::BtnBackToStart).Add("SummaryText", &UIGamePassPanel::SummaryText);
    }
    void OnInit(std::shared_ptr<PanelData> data) override;
    void OnClose() override;
};

}  // namespace Brackenholt
