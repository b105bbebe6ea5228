/*
 * Opens as EndScreenPanel does, then plays the "GamePass" sound once that setup is through.
 */
#include "ui/UIGamePassPanel.h"

#include "audio/GameAudio.h"
#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIGamePassPanel);

void UIGamePassPanel::OnInit(std::shared_ptr<PanelData> data) {
    EndScreenPanel::OnInit(std::move(data));
    PlaySfx("GamePass");
}

}  // namespace Brackenholt
