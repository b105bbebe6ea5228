#include "platform/ui/PanelElement.h"

#include "platform/core/GameObject.h"

namespace Brackenholt {

void PanelElement::Show() {
    Object().SetActive(true);
    OnShown();
}

void PanelElement::Hide() {
    bool wasShown = IsShown();
    Object().SetActive(false);
    // Not from OnDeactivated: activating another element while this one's deactivation is
    // still walking the hierarchy would leave the two trees half switched.
    if (wasShown) OnHidden();
}

bool PanelElement::IsShown() const { return Object().ActiveInHierarchy(); }

void PanelElement::OnEnable() {
    if (!mSetUp) {
        // Set before the call, so a nested activation does not run setup again.
        mSetUp = true;
        OnSetup();
    }
    OnActivated();
}

void PanelElement::OnDisable() { OnDeactivated(); }

void PanelElement::OnDestroy() { OnBeforeDestroy(); }

}  // namespace Brackenholt
