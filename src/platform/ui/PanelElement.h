#pragma once
#include "platform/core/GameComponent.h"

namespace Brackenholt {

/// A part of a panel's template with show and hide. Its hooks: OnSetup on the first
/// activation, OnActivated each time it becomes active (after OnSetup the first time),
/// OnShown each time Show is called, OnDeactivated each time it stops being active (hidden,
/// or its panel closed), OnHidden after Hide has deactivated it (safe to show other
/// elements from), OnBeforeDestroy before it is destroyed.
class PanelElement : public GameComponent {
public:
    void Show();
    void Hide();
    bool IsShown() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    virtual void OnSetup() {}
    virtual void OnActivated() {}
    virtual void OnShown() {}
    virtual void OnDeactivated() {}
    virtual void OnHidden() {}
    virtual void OnBeforeDestroy() {}

private:
    bool mSetUp = false;
};

}  // namespace Brackenholt
