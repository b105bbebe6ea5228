#pragma once
#include <functional>
#include <string>

#include "platform/core/ObservableValue.h"

namespace Brackenholt {

/// One level-up upgrade of a run: a weapon or a passive bonus with its levels, texts and
/// the effect of each level. Configured once by a builder chain; afterwards only
/// CurrentLevel and Visible change.
class ExpUpgradeItem {
public:
    using DescriptionFactory = std::function<std::string(int level)>;
    using UpgradeAction = std::function<void(ExpUpgradeItem& item, int level)>;

    explicit ExpUpgradeItem(bool isWeapon) : IsWeapon(isWeapon) {}
    ExpUpgradeItem(const ExpUpgradeItem&) = delete;
    ExpUpgradeItem& operator=(const ExpUpgradeItem&) = delete;

    /// Can be offered as the run's first weapon.
    bool IsWeapon;
    /// Owned level; 0 = not owned.
    ObservableValue<int> CurrentLevel{0};
    /// Part of the current offer.
    ObservableValue<bool> Visible{false};

    const std::string& Key() const { return mKey; }
    const std::string& Name() const { return mName; }
    int MaxLevel() const { return mMaxLevel; }
    const std::string& IconName() const { return mIconName; }
    const std::string& PairedName() const { return mPairedName; }
    const std::string& PairedDescription() const { return mPairedDescription; }
    const std::string& PairedIconName() const { return mPairedIconName; }

    bool UpgradeFinish() const { return CurrentLevel.Value() >= mMaxLevel; }
    /// The text of the level the next Upgrade reaches; empty once finished.
    std::string Description() const;

    /// Raises the level by one (its subscribers hear of it first), applies the level's
    /// effect, then recomputes whether every upgrade is finished.
    void Upgrade();

    ExpUpgradeItem& WithKey(std::string key);
    ExpUpgradeItem& WithName(std::string name);
    ExpUpgradeItem& WithIconName(std::string iconName);
    ExpUpgradeItem& WithMaxLevel(int maxLevel);
    ExpUpgradeItem& WithDescription(DescriptionFactory descriptionFactory);
    ExpUpgradeItem& OnUpgrade(UpgradeAction onUpgrade);
    ExpUpgradeItem& WithPairedName(std::string pairedName);
    ExpUpgradeItem& WithPairedIconName(std::string pairedIconName);
    ExpUpgradeItem& WithPairedDescription(std::string pairedDescription);

private:
    std::string mKey;
    std::string mName;
    int mMaxLevel = 0;
    std::string mIconName;
    DescriptionFactory mDescriptionFactory;
    UpgradeAction mOnUpgrade;
    std::string mPairedName;
    std::string mPairedDescription;
    std::string mPairedIconName;
};

}  // namespace Brackenholt
