#pragma once
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/ScreenPanel.h"

namespace Brackenholt {

class UIGameOverPanelData : public PanelData {};

/// Shown over the frozen run when the hero dies; its button returns to the start scene.
class UIGameOverPanel : public ScreenPanel<UIGameOverPanelData> {
public:
    static constexpr const char* Name = "UIGameOverPanel";

    Ref<Button> BtnBackToStart;
    /// Time survived, level, kills and coins earned of the run that has just ended.
    Ref<Text> SummaryText;

    static void DeclareFields(FieldList<UIGameOverPanel>& f) {
        f.Add("BtnBackToStart", &UIGameOverPanel::BtnBackToStart).Add("SummaryText", &UIGameOverPanel::SummaryText);
    }
    void OnInit(std::shared_ptr<PanelData> data) override;
};

}  // namespace Brackenholt
