/*
 * Decides whether a coin upgrade may be offered and carries out its purchase. Linked items form a
 * ladder: each later step's condition reads the bought flag of the step before it, and a purchase
 * notifies the bought step and those after it.
 */
#include "progression/CoinUpgradeItem.h"

#include "platform/store/KeyValueStore.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {

bool CoinUpgradeItem::ConditionCheck() {
    if (UpgradeFinish) return false;
    return !mCondition || mCondition(*this);
}

void CoinUpgradeItem::Upgrade() {
    // Paid, raised and marked bought in one commit: a kill never keeps the coins without the item.
    KeyValueStore::Batch purchase(Global::Store());
    if (mOnUpgrade) mOnUpgrade(*this);
    // Set before the signals, because CoinUpgradeSystem saves the bought flags when the last one
    // fires.
    UpgradeFinish = true;
    TriggerOnChanged();
    CoinUpgradeSystem::OnCoinUpgradeSystemChanged.Trigger();
}

void CoinUpgradeItem::TriggerOnChanged() {
    for (CoinUpgradeItem* item = this; item; item = item->mNext) item->OnChanged.Trigger();
}

CoinUpgradeItem& CoinUpgradeItem::WithKey(std::string key) {
    mKey = std::move(key);
    return *this;
}

CoinUpgradeItem& CoinUpgradeItem::WithDescription(std::string description) {
    mDescription = std::move(description);
    return *this;
}

CoinUpgradeItem& CoinUpgradeItem::WithPrice(int price) {
    mPrice = price;
    return *this;
}

CoinUpgradeItem& CoinUpgradeItem::WithEffect(Effect effect) {
    mEffect = std::move(effect);
    return *this;
}

CoinUpgradeItem& CoinUpgradeItem::OnUpgrade(UpgradeAction onUpgrade) {
    mOnUpgrade = std::move(onUpgrade);
    return *this;
}

CoinUpgradeItem& CoinUpgradeItem::Condition(Predicate condition) {
    mCondition = std::move(condition);
    return *this;
}

// Replaces any condition `next` had. The new one holds this step's address, so this step must live
// as long as `next` can be checked.
CoinUpgradeItem& CoinUpgradeItem::Next(CoinUpgradeItem& next) {
    mNext = &next;
    next.mCondition = [this](CoinUpgradeItem&) { return UpgradeFinish; };
    return next;
}

}  // namespace Brackenholt
