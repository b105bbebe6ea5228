#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class RectTransform;

/// Arranges the active children of its object vertically, horizontally or in a grid, in
/// sibling order; hidden children take no room. With FitContent the group's own rectangle
/// grows or shrinks along its main axis (around its pivot) to hold the children.
class LayoutGroup : public Component {
public:
    enum Kind { Vertical = 0, Horizontal = 1, Grid = 2 };
    /// Where the children sit when they do not fill the group: 0 start, 1 centre, 2 end.
    int Direction = Vertical;
    float Spacing = 0;
    Vec2 CellSize{100, 100};
    Vec2 GridSpacing{0, 0};
    int Columns = 0;  // 0: as many as fit
    float PaddingLeft = 0, PaddingRight = 0, PaddingTop = 0, PaddingBottom = 0;
    int Alignment = 0;
    bool StretchChildren = false;  // fill the cross axis
    bool FitContent = false;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("Direction", &LayoutGroup::Direction)
            .Add("Spacing", &LayoutGroup::Spacing).Within(-1e4, 1e4)
            .Add("CellSize", &LayoutGroup::CellSize).Within(0, 1e5)
            .Add("GridSpacing", &LayoutGroup::GridSpacing).Within(-1e4, 1e4)
            .Add("Columns", &LayoutGroup::Columns).Within(0, 1000)
            .Add("PaddingLeft", &LayoutGroup::PaddingLeft).Within(-1e4, 1e4)
            .Add("PaddingRight", &LayoutGroup::PaddingRight).Within(-1e4, 1e4)
            .Add("PaddingTop", &LayoutGroup::PaddingTop).Within(-1e4, 1e4)
            .Add("PaddingBottom", &LayoutGroup::PaddingBottom).Within(-1e4, 1e4)
            .Add("Alignment", &LayoutGroup::Alignment)
            .Add("StretchChildren", &LayoutGroup::StretchChildren)
            .Add("FitContent", &LayoutGroup::FitContent);
    }

    /// Places the children of `self` (whose rectangle is already laid out) and, with
    /// FitContent, resizes `self` first.
    void Arrange(RectTransform& self, Vec2 pivot);
};

}  // namespace Brackenholt
