#pragma once
#include "platform/core/Component.h"

namespace Brackenholt {

/// Fits the edge collider of its object to the screen's width when it is created: every
/// point goes to the left or the right border of what the main camera shows.
class ScreenAdapter : public Component {
public:
    void OnCreate() override;
};

}  // namespace Brackenholt
