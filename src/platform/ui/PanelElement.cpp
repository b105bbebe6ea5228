/*
 * Turns activation events into the element's hooks, with setup run once, before anything else.
 */
#include "platform/ui/PanelElement.h"

#include "platform/core/GameObject.h"

namespace Brackenholt {

void PanelElement::Show() {
    Object().SetActive(true);
    OnShown();
}

void PanelElement::Hide() { Object().SetActive(false); }

bool PanelElement::IsShown() const { return Object().ActiveInHierarchy(); }

void PanelElement::OnEnable() {
    if (!mSetUp) {
        // Set before the call, so a nested activation does not run setup again.
        mSetUp = true;
        OnSetup();
    }
    OnActivated();
}

void PanelElement::OnDestroy() { OnBeforeDestroy(); }

}  // namespace Brackenholt
