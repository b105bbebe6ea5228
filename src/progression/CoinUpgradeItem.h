#pragma once
#include <functional>
#include <string>

#include "platform/core/Signal.h"

namespace Brackenholt {

/// A permanent upgrade bought once with coins. Steps of one ladder are linked with Next,
/// so that each is offered only once the step before it is bought.
class CoinUpgradeItem {
public:
    using UpgradeAction = std::function<void(CoinUpgradeItem& item)>;
    using Predicate = std::function<bool(CoinUpgradeItem& item)>;
    /// What buying it raises, and by how much: the upgrade applies exactly this, so the
    /// shop can show it. Percent marks an amount that is a share (0.1 is ten percent).
    struct Effect {
        std::string Stat;
        float Amount = 0;
        bool Percent = false;
    };

    CoinUpgradeItem() = default;
    CoinUpgradeItem(const CoinUpgradeItem&) = delete;
    CoinUpgradeItem& operator=(const CoinUpgradeItem&) = delete;

    /// When this item or an earlier step of its ladder is bought.
    Signal<> OnChanged;
    /// Bought.
    bool UpgradeFinish = false;

    const std::string& Key() const { return mKey; }
    const std::string& Description() const { return mDescription; }
    int Price() const { return mPrice; }
    const Effect& GetEffect() const { return mEffect; }

    /// May be offered: not bought, and its condition (if any) holds.
    bool ConditionCheck();
    /// Buys it: the effect (which pays), the flag, the ladder's OnChanged, then the
    /// system-wide signal, all in one store batch. The balance is the shop's to check.
    void Upgrade();
    /// OnChanged of this item, then of every later step of its ladder.
    void TriggerOnChanged();

    CoinUpgradeItem& WithKey(std::string key);
    CoinUpgradeItem& WithDescription(std::string description);
    CoinUpgradeItem& WithPrice(int price);
    CoinUpgradeItem& WithEffect(Effect effect);
    CoinUpgradeItem& OnUpgrade(UpgradeAction onUpgrade);
    CoinUpgradeItem& Condition(Predicate condition);
    /// Makes `next` the following step, offered once this one is bought; returns `next`.
    CoinUpgradeItem& Next(CoinUpgradeItem& next);

private:
    CoinUpgradeItem* mNext = nullptr;
    std::string mKey;
    std::string mDescription;
    int mPrice = 0;
    Effect mEffect;
    UpgradeAction mOnUpgrade;
    Predicate mCondition;
};

}  // namespace Brackenholt
