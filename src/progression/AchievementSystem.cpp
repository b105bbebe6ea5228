/*
 * Builds the achievement catalogue and polls it from the scheduler's update signal. Each row
 * becomes an item whose condition reads live game state and whose reward adds stored coins, and
 * its saved flag is loaded as soon as it is added. Without a save system the catalogue stays empty
 * and the poll does nothing.
 */
#include "progression/AchievementSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "state/SaveSystem.h"

namespace Brackenholt {

Signal<AchievementItem&> AchievementSystem::OnAchievementUnlocked;

namespace {

// The descriptions in the catalogue spell this amount out as text, so both must change together.
constexpr int kReward = 1000;
constexpr std::uint64_t kCheckEveryFrames = 10;

struct AchievementRow {
    const char* Key;
    const char* Name;
    const char* Description;
    const char* IconName;
    AchievementItem::Predicate Condition;
};

// The threshold is copied but the clock is read again at each test, so one predicate serves the
// whole session.
AchievementItem::Predicate SecondsAtLeast(float seconds) {
    return [seconds] { return Global::CurrentSeconds.Value() >= seconds; };
}

AchievementItem::Predicate LevelAtLeast(int level) {
    return [level] { return Global::Level.Value() >= level; };
}

// Keeps a reference, since a copy would freeze the flag at its value when the catalogue was built.
// The flag must therefore outlive the item.
AchievementItem::Predicate IsOn(const ObservableValue<bool>& flag) {
    return [&flag] { return flag.Value(); };
}

}  // namespace

void AchievementSystem::OnInit() {
    mSaveSystem = Global::System<SaveSystem>();
    if (mSaveSystem) BuildCatalog(*mSaveSystem);
    mUpdateHook = Engine::Current().Scheduler().OnUpdate().Subscribe([this] { Check(); });
}

// The pointer must not be null. The returned reference survives later growth of the list, because
// the item itself lives on the heap.
AchievementItem& AchievementSystem::Add(ItemPtr item) {
    mItems.push_back(std::move(item));
    return *mItems.back();
}

void AchievementSystem::BuildCatalog(SaveSystem& saveSystem) {
    // The keys are part of the save files: never change one once shipped.
    const AchievementRow rows[] = {
        {"3_minutes", "坚持三分钟", "坚持 3 分钟\n奖励 1000 金币", "achievement_time_icon", SecondsAtLeast(180)},
        {"5_minutes", "坚持五分钟", "坚持 5 分钟\n奖励 1000 金币", "achievement_time_icon", SecondsAtLeast(300)},
        {"10_minutes", "坚持十分钟", "坚持 10 分钟\n奖励 1000 金币", "achievement_time_icon", SecondsAtLeast(600)},
        {"15_minutes", "坚持 15 分钟", "坚持 15 分钟\n奖励 1000 金币", "achievement_time_icon", SecondsAtLeast(900)},
        {"lv30", "30 级", "第一次升级到 30 级\n奖励 1000 金币", "achievement_level_icon", LevelAtLeast(30)},
        {"lv50", "50 级", "第一次升级到 50 级\n奖励 1000 金币", "achievement_level_icon", LevelAtLeast(50)},
        {"first_time_paired_ball", "合成后的篮球", "第一次解锁合成后的篮球\n奖励 1000 金币", "paired_ball_icon",
         IsOn(Global::SuperBasketBall)},
        {"first_time_paired_bomb", "合成后的炸弹", "第一次解锁合成后的炸弹\n奖励 1000 金币", "paired_bomb_icon",
         IsOn(Global::SuperBomb)},
        {"first_time_paired_sword", "合成后的剑", "第一次解锁合成后的剑\n奖励 1000 金币", "paired_simple_sword_icon",
         IsOn(Global::SuperSword)},
        {"first_time_paired_knife", "合成后的飞刀", "第一次解锁合成后的飞刀\n奖励 1000 金币",
         "paired_simple_knife_icon", IsOn(Global::SuperKnife)},
        {"first_time_paired_circle", "合成后的守卫剑", "第一次解锁合成后的守卫剑\n奖励 1000 金币",
         "paired_rotate_sword_icon", IsOn(Global::SuperRotateSword)},
        {"all_upgrades_finished", "全部能力升级", "全部能力升级完成\n奖励 1000 金币", "achievement_all_icon",
         [] { return ExpUpgradeSystem::AllUnlockedFinish; }},
    };
    for (const auto& row : rows) {
        auto item = std::make_shared<AchievementItem>();
        item->WithKey(row.Key)
            .WithName(row.Name)
            .WithDescription(row.Description)
            .WithIconName(row.IconName)
            .Condition(row.Condition)
            .OnUnlocked([](AchievementItem&) { Global::AddStored(Global::Coin, "coin", kReward); });
        // Loading follows WithKey because the key names the stored flag. An item loaded as
        // unlocked is skipped by Check and so is not rewarded twice.
        Add(std::move(item)).Load(saveSystem);
    }
}

void AchievementSystem::Check() {
    // Frames 10 and 20 go on, 11 to 19 return here.
    if (Engine::Current().GetTime().FrameCount() % kCheckEveryFrames != 0) return;
    if (!mSaveSystem) return;
    // Index, not iterators: a subscriber of the unlock signal may look at Items.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        AchievementItem& item = *mItems[i];
        if (!item.Unlocked && item.ConditionCheck()) item.Unlock(*mSaveSystem);
    }
}

}  // namespace Brackenholt
