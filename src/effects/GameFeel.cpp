/*
 * Turns a moment into one fixed Vibrate call on the current options service, the fall with the
 * largest arguments, the hurt with the smallest.
 */
#include "effects/GameFeel.h"

#include "settings/OptionsService.h"

namespace Brackenholt {

void Feel(HitFeel moment) {
    OptionsService* options = OptionsService::Current();
    if (!options) return;
    switch (moment) {
        case HitFeel::Hurt: options->Vibrate(40, 0.5f); break;
        case HitFeel::Fall: options->Vibrate(400, 1.0f); break;
        case HitFeel::ChestOpen: options->Vibrate(200, 0.8f); break;
    }
}

}  // namespace Brackenholt
