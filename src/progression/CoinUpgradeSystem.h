#pragma once
#include <memory>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/core/Subscription.h"
#include "platform/core/SystemRegistry.h"
#include "progression/CoinUpgradeItem.h"
#include "state/ICanSave.h"

namespace Brackenholt {

/// The coin shop's catalogue: two ladders (coin drops, hit points) and one experience
/// step. Only the bought flags are stored here; the effects persist through Global.
class CoinUpgradeSystem : public GameSystem, public ICanSave {
public:
    using ItemPtr = std::shared_ptr<CoinUpgradeItem>;

    /// After every purchase.
    static Signal<> OnCoinUpgradeSystemChanged;

    const std::vector<ItemPtr>& Items() const { return mItems; }

    void OnInit() override;
    CoinUpgradeItem& Add(ItemPtr item);
    /// Every bought flag from the store (absent or not 1: not bought).
    void Load() override;
    /// Every bought flag to the store.
    void Save() override;

private:
    void BuildCatalog();

    std::vector<ItemPtr> mItems;
    ScopedSubscription mChangedSubscription;
};

}  // namespace Brackenholt
