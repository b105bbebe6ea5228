#pragma once
#include "ui/EndScreenPanel.h"

namespace Brackenholt {

class UIGameOverPanelData : public PanelData {};

/// Shown over the run when the hero dies; no sound of its own, the hero has just played "Die".
class UIGameOverPanel : public EndScreenPanel<UIGameOverPanelData> {
public:
    static constexpr const char* Name = "UIGameOverPanel";

    UIGameOverPanel() : EndScreenPanel(Name) {}
};

}  // namespace Brackenholt
