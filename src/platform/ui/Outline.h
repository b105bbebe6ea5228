#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// Draws its object's graphic again behind it, offset in four directions, in one colour.
class Outline final : public Component {
public:
    Color EffectColor{0, 0, 0, 0.5f};
    Vec2 EffectDistance{2, 2};

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("EffectColor", &Outline::EffectColor).Add("EffectDistance", &Outline::EffectDistance).Within(-1000, 1000);
    }
    void SetColor(const Color& c) { EffectColor = c; }
};

}  // namespace Brackenholt
