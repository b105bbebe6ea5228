/*
 * Turns two events, the hero's death and the HUD's pass, into opened panels; RunTracker in turn
 * ends its run when it sees those panels open.
 */
#include "flow/RunEndScreens.h"

#include "arena/Player.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PanelManager.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"
#include "ui/UIGamePassPanel.h"

namespace Brackenholt {

void InstallRunEndScreens(PanelManager& panels) {
    PanelManager* manager = &panels;
    Player::Died.Subscribe([manager] { manager->Open<UIGameOverPanel>(); }).BindTo(panels.Root());
    UIGamePanel::Passed.Subscribe([manager] { manager->Open<UIGamePassPanel>(); }).BindTo(panels.Root());
}

}  // namespace Brackenholt
