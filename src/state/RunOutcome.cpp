/*
 * Lets the first real outcome of a run stand and turns down later ones.
 */
#include "state/RunOutcome.h"

namespace Brackenholt {

RunOutcome::Kind RunOutcome::mCurrent = RunOutcome::Kind::None;

bool RunOutcome::End(Kind outcome) {
    if (Ended() || outcome == Kind::None) return false;
    mCurrent = outcome;
    return true;
}

}  // namespace Brackenholt
