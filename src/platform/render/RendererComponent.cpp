/*
 * Turns changes of one visibility flag into calls on the owning object's components, storing the
 * flag first so that a nested call with the same value returns at once.
 */
#include "platform/render/RendererComponent.h"

#include "platform/core/GameObject.h"

namespace Brackenholt {

void RendererComponent::OnDisable() {
    if (!mVisible) return;
    mVisible = false;
    if (!IsDestroyed()) Notify(false);
}

void RendererComponent::SetVisible(bool visible) {
    if (visible == mVisible) return;
    mVisible = visible;
    Notify(visible);
}

void RendererComponent::Notify(bool visible) {
    // By index: a notice may add components to the object.
    const auto& components = Object().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (visible) c->OnBecameVisible();
        else c->OnBecameInvisible();
        // A notice may destroy this component, and the walk then stops.
        if (IsDestroyed()) return;
    }
}

}  // namespace Brackenholt
