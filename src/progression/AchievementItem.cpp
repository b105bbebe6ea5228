/*
 * Carries an achievement from its stored flag to its unlocking. The fluent setters fill in the
 * key, texts, condition and reward; Load then needs the key, and Unlock does the lasting work
 * inside one store batch.
 */
#include "progression/AchievementItem.h"

#include "platform/store/KeyValueStore.h"
#include "progression/AchievementSystem.h"
#include "state/Global.h"
#include "state/SaveSystem.h"

namespace Brackenholt {

AchievementItem& AchievementItem::Load(SaveSystem& saveSystem) {
    Unlocked = saveSystem.LoadBool(SaveKey(), false);
    return *this;
}

// Tests neither the flag nor the condition, so the caller must: a second call would pay the reward
// again.
void AchievementItem::Unlock(SaveSystem& saveSystem) {
    // The flag and its reward in one commit: a kill never keeps the flag without the coins.
    KeyValueStore::Batch unlock(Global::Store());
    // Set before the reward and the signal run, so code they call already sees the item as
    // unlocked. The batch stays open until the function returns and covers their store writes too.
    Unlocked = true;
    saveSystem.SaveBool(SaveKey(), true);
    if (mOnUnlocked) mOnUnlocked(*this);
    AchievementSystem::OnAchievementUnlocked.Trigger(*this);
}

AchievementItem& AchievementItem::WithKey(std::string key) {
    mKey = std::move(key);
    return *this;
}

AchievementItem& AchievementItem::WithName(std::string name) {
    mName = std::move(name);
    return *this;
}

AchievementItem& AchievementItem::WithIconName(std::string iconName) {
    mIconName = std::move(iconName);
    return *this;
}

AchievementItem& AchievementItem::WithDescription(std::string description) {
    mDescription = std::move(description);
    return *this;
}

AchievementItem& AchievementItem::Condition(Predicate condition) {
    mCondition = std::move(condition);
    return *this;
}

AchievementItem& AchievementItem::OnUnlocked(Reward onUnlocked) {
    mOnUnlocked = std::move(onUnlocked);
    return *this;
}

}  // namespace Brackenholt
