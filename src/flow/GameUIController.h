#pragma once
#include "platform/core/GameComponent.h"

namespace Brackenholt {

/// Opens the HUD when the run scene begins and closes it when the scene goes away.
class GameUIController : public GameComponent {
public:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Brackenholt
