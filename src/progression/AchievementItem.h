#pragma once
#include <functional>
#include <string>

namespace Brackenholt {

class SaveSystem;

/// An achievement: a condition on the game state, unlocked once for good, with a reward.
class AchievementItem {
public:
    using Predicate = std::function<bool()>;
    using Reward = std::function<void(AchievementItem& item)>;

    /// The stored flag of an achievement is this prefix followed by its key.
    static constexpr const char* KeyPrefix = "achievement_first_";

    AchievementItem() = default;
    AchievementItem(const AchievementItem&) = delete;
    AchievementItem& operator=(const AchievementItem&) = delete;

    bool Unlocked = false;

    const std::string& Key() const { return mKey; }
    const std::string& Name() const { return mName; }
    const std::string& Description() const { return mDescription; }
    const std::string& IconName() const { return mIconName; }
    /// The key its flag is stored under.
    std::string SaveKey() const { return KeyPrefix + mKey; }

    bool ConditionCheck() const { return mCondition && mCondition(); }
    /// Unlocked from the stored flag (absent: locked).
    AchievementItem& Load(SaveSystem& saveSystem);
    /// Unlocked, then stored, then rewarded, then announced; flag and reward are one store batch.
    void Unlock(SaveSystem& saveSystem);

    AchievementItem& WithKey(std::string key);
    AchievementItem& WithName(std::string name);
    AchievementItem& WithIconName(std::string iconName);
    AchievementItem& WithDescription(std::string description);
    AchievementItem& Condition(Predicate condition);
    AchievementItem& OnUnlocked(Reward onUnlocked);

private:
    std::string mKey;
    std::string mName;
    std::string mDescription;
    std::string mIconName;
    Predicate mCondition;
    Reward mOnUnlocked;
};

}  // namespace Brackenholt
