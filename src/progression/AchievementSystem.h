#pragma once
#include <memory>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/core/Subscription.h"
#include "platform/core/SystemRegistry.h"
#include "progression/AchievementItem.h"

namespace Brackenholt {

class SaveSystem;

/// The twelve achievements. Their conditions are tested every tenth frame in every scene;
/// one that holds unlocks its achievement for good, pays 1000 coins and is announced.
class AchievementSystem : public GameSystem {
public:
    using ItemPtr = std::shared_ptr<AchievementItem>;

    /// Once per unlock, with the unlocked item.
    static Signal<AchievementItem&> OnAchievementUnlocked;

    const std::vector<ItemPtr>& Items() const { return mItems; }

    void OnInit() override;
    AchievementItem& Add(ItemPtr item);
    /// Unlocks, in catalogue order, every locked achievement whose condition holds; only
    /// on frames whose number is a multiple of 10.
    void Check();

private:
    void BuildCatalog(SaveSystem& saveSystem);

    std::vector<ItemPtr> mItems;
    SaveSystem* mSaveSystem = nullptr;
    ScopedSubscription mUpdateHook;
};

}  // namespace Brackenholt
