#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// The rectangle of a UI element inside its parent's: anchors (fractions of the parent),
/// a pivot (fraction of itself), a position of the pivot relative to the anchors and a
/// size added to the anchors' span. Units are canvas units (the reference resolution's
/// pixels), y up. A UI element's "local position" is its AnchoredPosition.
class RectTransform final : public Component {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 AnchoredPosition{};
    Vec2 SizeDelta{100, 100};

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("AnchorMin", &RectTransform::AnchorMin).Within(-100, 100)
            .Add("AnchorMax", &RectTransform::AnchorMax).Within(-100, 100)
            .Add("Pivot", &RectTransform::Pivot).Within(-100, 100)
            .Add("AnchoredPosition", &RectTransform::AnchoredPosition).Within(-1e5, 1e5)
            .Add("SizeDelta", &RectTransform::SizeDelta).Within(-1e5, 1e5);
    }

    /// The rectangle from the last layout pass, in the canvas's units (bottom-left origin).
    const Rect& WorldRect() const { return mRect; }
    /// Lays this rectangle out inside the parent's rectangle (no layout group involved).
    void LayoutIn(const Rect& parent);
    /// Places the rectangle directly (layout groups and canvases use this).
    void SetRect(const Rect& r) { mRect = r; }
    /// The size this element asks of a layout group: its SizeDelta.
    Vec2 PreferredSize() const { return SizeDelta; }

private:
    Rect mRect{};
};

}  // namespace Brackenholt
