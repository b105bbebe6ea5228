#pragma once
#include "ui/EndScreenPanel.h"

namespace Brackenholt {

class UIGamePassPanelData : public PanelData {};

/// Shown when the last wave is cleared, with its fanfare.
class UIGamePassPanel : public EndScreenPanel<UIGamePassPanelData> {
public:
    static constexpr const char* Name = "UIGamePassPanel";

    UIGamePassPanel() : EndScreenPanel(Name) {}
    void OnInit(std::shared_ptr<PanelData> data) override;
};

}  // namespace Brackenholt
