#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"

namespace Brackenholt {

class Graphic;

/// Clicked by a press and a release on it while it is interactable and shown. Its look
/// follows its state by tinting its object's graphic: normal, pressed, disabled.
class Button : public Component {
public:
    bool Interactable = true;
    Color NormalColor{1, 1, 1, 1};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    Color DisabledColor{0.55f, 0.55f, 0.55f, 0.8f};

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("Interactable", &Button::Interactable)
            .Add("NormalColor", &Button::NormalColor)
            .Add("PressedColor", &Button::PressedColor)
            .Add("DisabledColor", &Button::DisabledColor);
    }

    Signal<>& OnClick() { return mOnClick; }
    void SetInteractable(bool on) { Interactable = on; }
    bool IsPressed() const { return mPressed; }
    /// Called by the UI system's pointer routing.
    void SetPressed(bool pressed) { mPressed = pressed; }
    void Click() { mOnClick.Trigger(); }
    /// The tint its current state lays over the graphic.
    Color StateColor() const;

private:
    Signal<> mOnClick;
    bool mPressed = false;
};

}  // namespace Brackenholt
