/*
 * Registers the component and computes its rectangle from the parent's.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(RectTransform);

void RectTransform::LayoutIn(const Rect& parent) {
    Vec2 minCorner{parent.x + AnchorMin.x * parent.w, parent.y + AnchorMin.y * parent.h};
    Vec2 maxCorner{parent.x + AnchorMax.x * parent.w, parent.y + AnchorMax.y * parent.h};
    // With a parent 800 wide at x 0 and the default fields, both corners are at 400, the width is
    // 0 + 100 and the left edge is 400 - 100 * 0.5 = 350.
    Vec2 size = (maxCorner - minCorner) + SizeDelta;
    Vec2 pivotPos{minCorner.x + (maxCorner.x - minCorner.x) * Pivot.x + AnchoredPosition.x,
                  minCorner.y + (maxCorner.y - minCorner.y) * Pivot.y + AnchoredPosition.y};
    mRect = Rect{pivotPos.x - size.x * Pivot.x, pivotPos.y - size.y * Pivot.y, size.x, size.y};
}

}  // namespace Brackenholt
