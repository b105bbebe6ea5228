#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/core/RegisterComponent.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(ScrollView);

void ScrollView::Clamp(const Rect& viewport, const Rect& content) {
    if (!Vertical) mOffset.y = 0;
    if (!Horizontal) mOffset.x = 0;
    // Content laid out from the viewport's top-left; it may scroll up by its overflow.
    float overflowY = std::max(0.0f, content.h - viewport.h);
    float overflowX = std::max(0.0f, content.w - viewport.w);
    mOffset.y = std::clamp(mOffset.y, 0.0f, overflowY);
    mOffset.x = std::clamp(mOffset.x, -overflowX, 0.0f);
}

}  // namespace Brackenholt
