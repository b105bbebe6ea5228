#pragma once
#include "platform/core/ServiceOrder.h"
#include "platform/core/EngineService.h"

namespace Brackenholt {

/// The game's word that its screen changes only when the player acts (a menu at rest), so
/// that the window may slow its frames as it does while time stands still (FramePacing).
class RestHint : public EngineService {
public:
    static constexpr int Order = ServiceOrder::RestHint;
    bool AtRest() const { return mAtRest; }
    void SetAtRest(bool atRest) { mAtRest = atRest; }

private:
    bool mAtRest = false;
};

}  // namespace Brackenholt
