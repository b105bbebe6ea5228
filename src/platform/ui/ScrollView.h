#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// Scrolls its Content object inside its own rectangle (the viewport, which clips what is
/// drawn) by dragging and by the mouse wheel. A drag that began on a button scrolls and
/// does not click it. An optional Thumb, a child of the scroll object, shows that the
/// content scrolls and where the view is: it is laid out in the stretch of the viewport's
/// height that the view shows of the content, and left out while everything fits.
class ScrollView : public Component {
public:
    ObjectHandle Content;
    ObjectHandle Thumb;
    bool Vertical = true;
    bool Horizontal = false;
    float WheelStep = 80;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("Content", &ScrollView::Content)
            .Add("Thumb", &ScrollView::Thumb)
            .Add("Vertical", &ScrollView::Vertical)
            .Add("Horizontal", &ScrollView::Horizontal)
            .Add("WheelStep", &ScrollView::WheelStep).Within(0, 1e5);
    }

    /// How far the content is moved, in canvas units (+y shows lower content).
    Vec2 Offset() const { return mOffset; }
    void ScrollBy(Vec2 delta) { mOffset += delta; }
    /// Keeps the content from leaving the viewport; called by the layout pass.
    void Clamp(const Rect& viewport, const Rect& content);
    /// Whether the content overflows the viewport's height (as of the last Clamp).
    bool CanScrollVertically() const { return mShownShare < 1; }
    /// The part of `viewport` that stands for the shown part of the content: a thumb's track.
    Rect ThumbTrack(const Rect& viewport) const;

private:
    Vec2 mOffset{};
    float mShownShare = 1;  // of the content's height, in the viewport
    float mShownFrom = 0;   // share of the content's height above the view
};

}  // namespace Brackenholt
