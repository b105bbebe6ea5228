/*
 * Registers a component that, when it starts, opens the start panel through the panel manager.
 */
#include "flow/GameStartController.h"

#include "flow/UIGameStartPanel.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/PanelManager.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(GameStartController);

void GameStartController::Start() { Panels().Open<UIGameStartPanel>(); }

}  // namespace Brackenholt
