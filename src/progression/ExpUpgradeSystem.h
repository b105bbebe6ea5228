#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ObservableValue.h"
#include "platform/core/Subscription.h"
#include "platform/core/SystemRegistry.h"
#include "progression/ExpUpgradeItem.h"

namespace Brackenholt {

/// Owns the level-up upgrades of the run, draws the offers (the run's first weapon, then
/// one offer per level-up) and keeps the tables that pair a weapon with its passive.
class ExpUpgradeSystem : public GameSystem {
public:
    using ItemPtr = std::shared_ptr<ExpUpgradeItem>;

    ExpUpgradeSystem();

    /// Every upgrade of the catalogue is at its maximum level; recomputed by each Upgrade.
    static bool AllUnlockedFinish;

    /// The catalogue in creation order; rebuilt at every run start.
    const std::vector<ItemPtr>& Items() const { return mItems; }
    /// The items by Key.
    std::map<std::string, ItemPtr> Dictionary;
    /// The pairing partner of each key, in both directions.
    std::map<std::string, std::string> Pairs;
    /// The paired-form flag of each weapon key: the very values held by Global.
    std::map<std::string, ObservableValue<bool>*> PairedProperties;

    void OnInit() override;
    ExpUpgradeItem& Add(ItemPtr item);
    /// Drops the items of the previous run and builds the catalogue afresh.
    void ResetData();
    /// The run's first offer: four of the weapons.
    void RandomWeapon();
    /// The offer after a level-up: four unfinished items, or all of them when fewer.
    void Roll();
    static void CheckAllUnlockedFinish();

    /// The item by key, or null.
    ExpUpgradeItem* Find(const std::string& key) const;
    /// At level 7 or more, its partner owned and its paired form not yet on.
    bool CanPair(const ExpUpgradeItem& item) const;
    /// Raises the item to its maximum level one level at a time, then turns its paired form on.
    void Pair(ExpUpgradeItem& item);

private:
    void Offer(std::vector<ExpUpgradeItem*> candidates);

    std::vector<ItemPtr> mItems;
    ScopedSubscription mLevelSubscription;
};

}  // namespace Brackenholt
