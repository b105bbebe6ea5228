#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// The root of a UI tree. A screen canvas scales its reference resolution to the screen,
/// matched on width (Match 0) or height (Match 1) or between; a world canvas lies in the
/// game world at its object's pose, WorldUnitsPerUnit world units per canvas unit.
class Canvas : public Component {
public:
    enum Mode { ScreenSpace = 0, WorldSpace = 1 };
    int RenderMode = ScreenSpace;
    Vec2 ReferenceResolution{1920, 1080};
    float Match = 0;
    int SortingOrder = 0;
    float WorldUnitsPerUnit = 0.01f;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("RenderMode", &Canvas::RenderMode)
            .Add("ReferenceResolution", &Canvas::ReferenceResolution).Within(1, 1e5)
            .Add("Match", &Canvas::Match).Within(0, 1)
            .Add("SortingOrder", &Canvas::SortingOrder)
            .Add("WorldUnitsPerUnit", &Canvas::WorldUnitsPerUnit).Within(1e-6, 1000);
    }

    /// Screen pixels per canvas unit for a screen of the given size.
    float ScaleFor(Vec2 screenPixels) const;
    /// The canvas's own rectangle in canvas units for a screen of the given size.
    Rect RootRect(Vec2 screenPixels) const;
};

}  // namespace Brackenholt
