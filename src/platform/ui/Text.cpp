/*
 * Registers Text as a component; its data lives in the header.
 */
#include "platform/ui/Text.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {
BH_REGISTER_COMPONENT(Text);
}  // namespace Brackenholt
