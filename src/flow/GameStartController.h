#pragma once
#include "platform/core/GameComponent.h"

namespace Brackenholt {

/// Opens the start screen when the start scene begins.
class GameStartController : public GameComponent {
public:
    void Start() override;
};

}  // namespace Brackenholt
