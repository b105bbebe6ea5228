/*
 * Holds the comfort switches with their values before settings load.
 */
#include "settings/Accessibility.h"

namespace Brackenholt {

bool Accessibility::ScreenShake = true;
bool Accessibility::ReducedFlashing = false;

}  // namespace Brackenholt
