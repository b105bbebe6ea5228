/*
 * Registers Outline as a component; its data lives in the header.
 */
#include "platform/ui/Outline.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {
BH_REGISTER_COMPONENT(Outline);
}  // namespace Brackenholt
