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
    bool overflows = Vertical && overflowY > 0 && content.h > 0;
    mShownShare = overflows ? viewport.h / content.h : 1;
    mShownFrom = overflows ? mOffset.y / content.h : 0;
}

Rect ScrollView::ThumbTrack(const Rect& viewport) const {
    // Canvas units run up from the bottom, and the view starts at the content's top.
    float h = viewport.h * mShownShare;
    float top = viewport.y + viewport.h - viewport.h * mShownFrom;
    return Rect{viewport.x, top - h, viewport.w, h};
}

}  // namespace Brackenholt
