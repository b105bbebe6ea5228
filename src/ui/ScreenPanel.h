#pragma once
#include <memory>

#include "platform/ui/Panel.h"

namespace Brackenholt {

/// A panel with a data class of its own: it keeps a data object of that class when opened
/// with one, otherwise it makes an empty one; Data() always gives one.
template <class TData>
class ScreenPanel : public Panel {
public:
    TData& Data() {
        if (!mPrivateData) mPrivateData = std::make_shared<TData>();
        return *mPrivateData;
    }

protected:
    void TakeData(const std::shared_ptr<PanelData>& data) {
        auto own = std::dynamic_pointer_cast<TData>(data);
        mPrivateData = own ? own : std::make_shared<TData>();
    }
    /// Drops the element references' data object (the panel's "clear components" step).
    void ClearData() { mPrivateData.reset(); }

private:
    std::shared_ptr<TData> mPrivateData;
};

}  // namespace Brackenholt
