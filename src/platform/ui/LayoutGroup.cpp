/*
 * Computes rectangles for a group's active children and writes them with SetRect, in a grid or
 * along one axis. Arrange reads the group's own rectangle first, resizes it around the pivot when
 * FitContent is set, and only then places the children, because their positions derive from the
 * final rectangle. The y axis points up, so vertical stacks and grid rows start at the top edge
 * and count down.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/RectTransform.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(LayoutGroup);

namespace {

std::vector<RectTransform*> ActiveChildren(const GameObject& object) {
    std::vector<RectTransform*> out;
    for (GameObject* child : object.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Gives `start` plus none, half or all of `room`. A negative `room` moves the result before
// `start`, so centred content that is too large sticks out evenly on both sides.
float Aligned(int alignment, float start, float room) {
    if (alignment == 1) return start + room * 0.5f;
    if (alignment == 2) return start + room;
    return start;
}

}  // namespace

void LayoutGroup::Arrange(RectTransform& self, Vec2 pivot) {
    std::vector<RectTransform*> children = ActiveChildren(Object());
    Rect r = self.WorldRect();
    float innerW = r.w - PaddingLeft - PaddingRight;

    if (Direction == Grid) {
        // n cells need only n - 1 gaps, hence the one spacing added to the width: 500 wide with
        // cells of 100 and gaps of 20 gives 520 / 120, so 4 columns. At least one column is kept,
        // as the count is a divisor below.
        int cols = Columns > 0 ? Columns
                               : std::max(1, static_cast<int>(std::floor((innerW + GridSpacing.x) /
                                                                         (CellSize.x + GridSpacing.x))));
        // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0.
        int rows = static_cast<int>((children.size() + static_cast<std::size_t>(cols) - 1) / static_cast<std::size_t>(cols));
        float gridH = PaddingTop + PaddingBottom + static_cast<float>(rows) * CellSize.y +
                      static_cast<float>(std::max(0, rows - 1)) * GridSpacing.y;
        if (FitContent) {
            // The pivot point stays where it is: with y 0, height 100 and pivot 1, a new height of
            // 60 gives y 40, so the top edge remains at 100.
            float pivotY = r.y + r.h * pivot.y;
            r = Rect{r.x, pivotY - gridH * pivot.y, r.w, gridH};
            self.SetRect(r);
        }
        // Fewer children than columns are aligned by the width they really take; a last row that
        // is only partly filled still starts at the common left edge.
        int usedCols = std::min(cols, static_cast<int>(children.size()));
        float rowW = static_cast<float>(usedCols) * CellSize.x + static_cast<float>(std::max(0, usedCols - 1)) * GridSpacing.x;
        float left = Aligned(Alignment, r.x + PaddingLeft, innerW - rowW);
        for (std::size_t i = 0; i < children.size(); ++i) {
            int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            float x = left + static_cast<float>(col) * (CellSize.x + GridSpacing.x);
            float top = r.y + r.h - PaddingTop - static_cast<float>(row) * (CellSize.y + GridSpacing.y);
            children[i]->SetRect(Rect{x, top - CellSize.y, CellSize.x, CellSize.y});
        }
        return;
    }

    bool vertical = Direction == Vertical;
    float total = 0;
    for (RectTransform* c : children) total += vertical ? c->PreferredSize().y : c->PreferredSize().x;
    // The empty case is split off because size() - 1 would wrap around to a huge unsigned value.
    total += Spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    if (FitContent) {
        if (vertical) {
            float h = total + PaddingTop + PaddingBottom;
            float pivotY = r.y + r.h * pivot.y;
            r = Rect{r.x, pivotY - h * pivot.y, r.w, h};
        } else {
            float w = total + PaddingLeft + PaddingRight;
            float pivotX = r.x + r.w * pivot.x;
            r = Rect{pivotX - w * pivot.x, r.y, w, r.h};
        }
        self.SetRect(r);
        // A horizontal fit has just changed the width, which stretching and alignment below depend
        // on.
        innerW = r.w - PaddingLeft - PaddingRight;
    }
    float innerH = r.h - PaddingTop - PaddingBottom;
    if (vertical) {
        // `y` is the top edge of the next child. With height 300, top padding 10, inner height 280
        // and content of 110, centring gives 300 - 10 - 85 = 205. Content larger than the group
        // leaves no spare room and starts at the padding. Alignment also applies across the axis,
        // for each child.
        float y = r.y + r.h - PaddingTop - Aligned(Alignment, 0, std::max(0.0f, innerH - total));
        for (RectTransform* c : children) {
            Vec2 size = c->PreferredSize();
            float w = StretchChildren ? innerW : size.x;
            float x = Aligned(Alignment, r.x + PaddingLeft, innerW - w);
            c->SetRect(Rect{x, y - size.y, w, size.y});
            y -= size.y + Spacing;
        }
    } else {
        float x = r.x + PaddingLeft + Aligned(Alignment, 0, std::max(0.0f, innerW - total));
        for (RectTransform* c : children) {
            Vec2 size = c->PreferredSize();
            float h = StretchChildren ? innerH : size.y;
            float y = Aligned(Alignment, r.y + PaddingBottom, innerH - h);
            c->SetRect(Rect{x, y, size.x, h});
            x += size.x + Spacing;
        }
    }
}

}  // namespace Brackenholt
