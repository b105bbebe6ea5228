/*
 * Builds up one upgrade through chained setters and then raises it level by level. Each setter
 * returns the same item, so a whole configuration reads as one expression; Description and Upgrade
 * later call the stored functions with the level they concern.
 */
#include "progression/ExpUpgradeItem.h"

#include "progression/ExpUpgradeSystem.h"

namespace Brackenholt {

std::string ExpUpgradeItem::Description() const {
    // Describes the level still to come: an item at level 2 asks for the text of level 3. Without
    // a factory the text is empty.
    return mDescriptionFactory ? mDescriptionFactory(CurrentLevel.Value() + 1) : std::string();
}

// The maximum is not checked here, so it is up to the caller to test UpgradeFinish first, as
// ExpUpgradeSystem::Pair does.
void ExpUpgradeItem::Upgrade() {
    CurrentLevel = CurrentLevel.Value() + 1;
    if (mOnUpgrade) mOnUpgrade(*this, CurrentLevel.Value());
    // Comes last, so that the check sees the new level.
    ExpUpgradeSystem::CheckAllUnlockedFinish();
}

ExpUpgradeItem& ExpUpgradeItem::WithKey(std::string key) {
    mKey = std::move(key);
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::WithName(std::string name) {
    mName = std::move(name);
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::WithIconName(std::string iconName) {
    mIconName = std::move(iconName);
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::WithMaxLevel(int maxLevel) {
    mMaxLevel = maxLevel;
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::WithDescription(DescriptionFactory descriptionFactory) {
    mDescriptionFactory = std::move(descriptionFactory);
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::OnUpgrade(UpgradeAction onUpgrade) {
    mOnUpgrade = std::move(onUpgrade);
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::WithPairedName(std::string pairedName) {
    mPairedName = std::move(pairedName);
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::WithPairedIconName(std::string pairedIconName) {
    mPairedIconName = std::move(pairedIconName);
    return *this;
}

ExpUpgradeItem& ExpUpgradeItem::WithPairedDescription(std::string pairedDescription) {
    mPairedDescription = std::move(pairedDescription);
    return *this;
}

}  // namespace Brackenholt
