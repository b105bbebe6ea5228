/*
 * Picks the button's tint from its flags; being non-interactable wins over being pressed.
 */
#include "platform/ui/Button.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Button);

Color Button::StateColor() const {
    if (!Interactable) return DisabledColor;
    return mPressed ? PressedColor : NormalColor;
}

}  // namespace Brackenholt
