#pragma once
#include "flow/ScreenPanel.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"

namespace Brackenholt {

class UIGamePassPanelData : public PanelData {};

/// Shown when the last wave is cleared; the run stays frozen until it closes.
class UIGamePassPanel : public ScreenPanel<UIGamePassPanelData> {
public:
    static constexpr const char* Name = "UIGamePassPanel";

    Ref<Button> BtnBackToStart;

    static void DeclareFields(FieldList<UIGamePassPanel>& f) { f.Add("BtnBackToStart", &UIGamePassPanel::BtnBackToStart); }
    void OnInit(std::shared_ptr<PanelData> data) override;
    void OnClose() override;
};

}  // namespace Brackenholt
