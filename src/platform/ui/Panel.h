#pragma once
#include <memory>

#include "platform/core/GameComponent.h"
#include "platform/ui/PanelData.h"

namespace Brackenholt {

class PanelManager;

/// A full-screen panel made by the PanelManager from the UI template named by the
/// panel class's `Name`. Its element fields are bound from the template by name.
class Panel : public GameComponent {
public:
    /// Closes this panel through its manager (its object is destroyed at the end of the frame).
    void CloseSelf();
    bool IsOpen() const { return mOpen; }

    /// Once, when the manager creates the panel, with the data it was opened with (or null).
    virtual void OnInit(std::shared_ptr<PanelData> /*data*/) {}
    virtual void OnOpen() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnClose() {}

private:
    friend class PanelManager;
    PanelManager* mManager = nullptr;
    bool mOpen = false;
};

}  // namespace Brackenholt
