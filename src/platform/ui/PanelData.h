#pragma once

namespace Brackenholt {

/// The base of the data object a panel can be opened with.
class PanelData {
public:
    virtual ~PanelData() = default;
};

}  // namespace Brackenholt
