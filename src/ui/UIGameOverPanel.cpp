/*
 * Registers UIGameOverPanel as a component; its behaviour comes from EndScreenPanel.
 */
#include "ui/UIGameOverPanel.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIGameOverPanel);

}  // namespace Brackenholt
