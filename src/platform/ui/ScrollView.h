#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// Scrolls its Content object inside its own rectangle (the viewport, which clips what is
/// drawn) by dragging and by the mouse wheel. A drag that began on a button scrolls and
/// does not click it.
class ScrollView : public Component {
public:
    ObjectHandle Content;
    bool Vertical = true;
    bool Horizontal = false;
    float WheelStep = 80;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("Content", &ScrollView::Content)
            .Add("Vertical", &ScrollView::Vertical)
            .Add("Horizontal", &ScrollView::Horizontal)
            .Add("WheelStep", &ScrollView::WheelStep).Within(0, 1e5);
    }

    /// How far the content is moved, in canvas units (+y shows lower content).
    Vec2 Offset() const { return mOffset; }
    void ScrollBy(Vec2 delta) { mOffset += delta; }
    /// Keeps the content from leaving the viewport; called by the layout pass.
    void Clamp(const Rect& viewport, const Rect& content);

private:
    Vec2 mOffset{};
};

}  // namespace Brackenholt
