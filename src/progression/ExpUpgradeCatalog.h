#pragma once

namespace Brackenholt {

class ExpUpgradeSystem;

/// The eleven level-up upgrades with their texts and the effect of every level.
class ExpUpgradeCatalog {
public:
    ExpUpgradeCatalog() = delete;
    /// Creates every item in catalogue order and adds it to the system.
    static void Build(ExpUpgradeSystem& system);
};

}  // namespace Brackenholt
