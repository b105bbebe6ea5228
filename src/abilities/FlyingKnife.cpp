/*
 * Registers the component; its hit counter is defined inline in the header.
 */
#include "abilities/FlyingKnife.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(FlyingKnife);

}  // namespace Brackenholt
