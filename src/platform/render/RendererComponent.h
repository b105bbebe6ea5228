#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// The base of what the renderer draws in the world (sprites, tilemaps): a sorting order,
/// and the visibility state that the renderer tests once per frame against the main camera.
/// Its object's components are told OnBecameVisible / OnBecameInvisible on changes only; an
/// object that never came into view gets no notice.
class RendererComponent : public Component {
public:
    /// Lower orders are drawn first; equal orders in creation order.
    int SortingOrder = 0;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        f.Add("SortingOrder", &RendererComponent::SortingOrder);
    }

    bool IsVisible() const { return mVisible; }
    /// The world rectangle it covers; false when it would draw nothing.
    virtual bool WorldBounds(Rect& out) const = 0;
    /// Leaving the hierarchy while visible counts as leaving the view (destruction does not notify).
    void OnDisable() override;

    /// Called by the renderer with the result of this frame's test; notifies on changes.
    void SetVisible(bool visible);

private:
    void Notify(bool visible);
    bool mVisible = false;
};

}  // namespace Brackenholt
