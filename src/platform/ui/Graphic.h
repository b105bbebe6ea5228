#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// The base of drawn UI elements: a colour and whether it catches the pointer.
class Graphic : public Component {
public:
    Color Tint{1, 1, 1, 1};
    bool RaycastTarget = true;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("Color", &Graphic::Tint).Add("RaycastTarget", &Graphic::RaycastTarget);
    }

    const Color& GetColor() const { return Tint; }
    void SetColor(const Color& c) { Tint = c; }
    /// The colour a button's state lays over it (white when none).
    Color StateTint{1, 1, 1, 1};
};

}  // namespace Brackenholt
