/*
 * Checks when achievements unlock, what they pay and what is stored for the next start. Tests
 * change the state in Global, run the game to a chosen frame and compare the recorded keys and
 * frames. Conditions are looked at on every tenth frame, so a change made in between shows up at
 * the next multiple of ten. Each unlock stores its flag, adds 1000 coins and then raises the
 * signal the recorder listens to. Recording begins after StartGame, and again after a Restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/GameStateFixture.h"
#include "progression/AchievementSystem.h"
#include "progression/ExpUpgradeSystem.h"

namespace Brackenholt::Testing {
namespace {

// Keeping the frame beside the key lets a test pin the exact check on which an unlock happened.
struct Unlock {
    std::string Key;
    std::uint64_t Frame;
    bool operator==(const Unlock& o) const { return Key == o.Key && Frame == o.Frame; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Unlock.
// A failure then prints entries such as 3_minutes@40.
void PrintTo(const Unlock& u, std::ostream* os) { *os << u.Key << "@" << u.Frame; }

class AchievementSystemTest : public GameStateFixture {
protected:
    void StartRecordingUnlocks() {
        // Cleared so that a test which records again after a restart sees the new run alone.
        mUnlocks.clear();
        AchievementSystem::OnAchievementUnlocked.Subscribe([this](AchievementItem& item) {
            mUnlocks.push_back(Unlock{item.Key(), FrameCount()});
        });
    }
    const std::vector<Unlock>& Unlocks() const { return mUnlocks; }
    AchievementSystem& Achievements() { return *Global::System<AchievementSystem>(); }
    AchievementItem& Item(const std::string& key) {
        for (auto& item : Achievements().Items())
            if (item->Key() == key) return *item;
        // A reference has to be returned even for an unknown key, so the failure is recorded and
        // the first item stands in; the list must therefore not be empty.
        ADD_FAILURE() << "no achievement " << key;
        return *Achievements().Items().front();
    }

private:
    std::vector<Unlock> mUnlocks;
};

TEST_F(AchievementSystemTest, TheTwelveAchievementsHaveDistinctKeys) {
    StartGame();
    // Listed in catalogue order and compared index by index, so moving an achievement fails the
    // test as well as renaming one.
    const std::vector<std::string> keys = {"3_minutes",
                                           "5_minutes",
                                           "10_minutes",
                                           "15_minutes",
                                           "lv30",
                                           "lv50",
                                           "first_time_paired_ball",
                                           "first_time_paired_bomb",
                                           "first_time_paired_sword",
                                           "first_time_paired_knife",
                                           "first_time_paired_circle",
                                           "all_upgrades_finished"};
    ASSERT_EQ(Achievements().Items().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(Achievements().Items()[i]->Key(), keys[i]);
        EXPECT_FALSE(Achievements().Items()[i]->Unlocked) << keys[i];
    }
    EXPECT_EQ(Item("15_minutes").Name(), "坚持 15 分钟");
    EXPECT_EQ(Item("all_upgrades_finished").Description(), "全部能力升级完成\n奖励 1000 金币");
    // The key says circle and the icon rotate_sword: both belong to the guard swords, whose flag
    // is SuperRotateSword.
    EXPECT_EQ(Item("first_time_paired_circle").IconName(), "paired_rotate_sword_icon");
}

TEST_F(AchievementSystemTest, UnlocksOnTheFirstCheckFrameAtOrAfterItsThreshold) {
    StartGame();
    StartRecordingUnlocks();
    RunThroughFrame(12);
    // Just under the 180 seconds needed; the checks at frames 20 and 30 must both pass it over.
    Global::CurrentSeconds = 179.9f;
    RunThroughFrame(30);
    EXPECT_TRUE(Unlocks().empty());
    RunThroughFrame(33);
    // Exactly at the threshold, set after frame 33. The next check is at 40, so frame 39 must
    // still show no unlock and no coins.
    Global::CurrentSeconds = 180.0f;
    RunThroughFrame(39);
    EXPECT_TRUE(Unlocks().empty());
    EXPECT_EQ(Global::Coin.Value(), 0);
    RunThroughFrame(60);
    // The run to frame 60 also takes in the checks at 50 and 60, so a single entry shows that the
    // unlock does not repeat.
    EXPECT_EQ(Unlocks(), (std::vector<Unlock>{{"3_minutes", 40}}));
    EXPECT_EQ(Global::Coin.Value(), 1000);
    EXPECT_EQ(Store().GetInt("achievement_first_3_minutes"), 1);
    EXPECT_EQ(Store().GetInt("coin"), 1000);
}

TEST_F(AchievementSystemTest, AFifteenMinuteRunUnlocksTheTimeAchievementsAsTheirThresholdsPass) {
    StartGame();
    StartRecordingUnlocks();
    // The clock is set at the start of each frame to that frame's second.
    while (FrameCount() < 54005) {
        // Frames count from 0, so before the first one the coming frame is 0 and not FrameCount()
        // + 1.
        std::uint64_t next = GetEngine().FramesRun() == 0 ? 0 : FrameCount() + 1;
        // Worked out afresh from the frame number, so no rounding error builds up over the long
        // run: 10800 / 60 is exactly 180 and 54000 / 60 exactly 900.
        Global::CurrentSeconds = static_cast<float>(next) / 60.0f;
        GetEngine().RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(Unlocks(),
              (std::vector<Unlock>{
                  {"3_minutes", 10800}, {"5_minutes", 18000}, {"10_minutes", 36000}, {"15_minutes", 54000}}));
    EXPECT_EQ(Global::Coin.Value(), 4000);
}

TEST_F(AchievementSystemTest, SeveralConditionsMetBetweenChecksUnlockOnOneFrameInCatalogueOrder) {
    StartGame();
    StartRecordingUnlocks();
    RunThroughFrame(21);
    // Set in a different order from the catalogue, and between the checks at 20 and 30. Level 50
    // meets both level conditions at once, so four unlocks share frame 30, and their order can
    // only come from the list.
    Global::SuperBomb = true;
    Global::Level = 50;
    Global::SuperBasketBall = true;
    RunThroughFrame(35);
    EXPECT_EQ(Unlocks(),
              (std::vector<Unlock>{
                  {"lv30", 30}, {"lv50", 30}, {"first_time_paired_ball", 30}, {"first_time_paired_bomb", 30}}));
    EXPECT_EQ(Global::Coin.Value(), 4000);
}

TEST_F(AchievementSystemTest, TheUnlockIsStoredBeforeTheRewardAndTheRewardBeforeTheSignalInOneCommit) {
    StartGame();
    std::vector<std::string> seen;
    // Runs when the reward changes the coins and notes what is already true then. The default of
    // -1 would show a flag not yet stored.
    Global::Coin.Register([&](int coin) {
        seen.push_back("coin " + std::to_string(coin) + ", flag " +
                       std::to_string(Store().GetInt("achievement_first_first_time_paired_sword", -1)) +
                       (Item("first_time_paired_sword").Unlocked ? ", unlocked" : ""));
    });
    AchievementSystem::OnAchievementUnlocked.Subscribe([&](AchievementItem& item) {
        seen.push_back("signal " + item.Key() + ", coin " + std::to_string(Global::Coin.Value()) +
                       (item.Unlocked ? ", unlocked" : ""));
    });
    Global::SuperSword = true;
    RunThroughFrame(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"coin 1000, flag 1, unlocked",
                                              "signal first_time_paired_sword, coin 1000, unlocked"}));
    // Both writes must be in the same batch, so that a flag cannot be saved without its coins or
    // the coins without their flag.
    EXPECT_EQ(Batches(), (std::vector<std::vector<std::string>>{
                             {"achievement_first_first_time_paired_sword=1", "coin=1000"}}))
        << "the flag and its reward are one commit";
}

TEST_F(AchievementSystemTest, AStoredUnlockNeverPaysAgainAfterARestart) {
    // Written before StartGame, because the items take their unlocked state from the store when
    // the game starts.
    Store().SetInt("achievement_first_lv30", 1);
    StartGame();
    EXPECT_TRUE(Item("lv30").Unlocked);
    StartRecordingUnlocks();
    Global::Level = 30;
    RunThroughFrame(20);
    EXPECT_TRUE(Unlocks().empty());
    EXPECT_EQ(Global::Coin.Value(), 0);

    // A different achievement still pays, so the silence above comes from the stored flag and not
    // from checking having stopped.
    Global::CurrentSeconds = 200.0f;
    RunThroughFrame(30);
    ASSERT_EQ(Unlocks().size(), 1u);
    EXPECT_EQ(Global::Coin.Value(), 1000);

    Restart();
    StartRecordingUnlocks();
    EXPECT_TRUE(Item("3_minutes").Unlocked);
    EXPECT_EQ(Global::Coin.Value(), 1000);
    // Both conditions are met again after the restart, one unlocked by the seeded flag and one by
    // the previous run; neither may signal or pay.
    Global::CurrentSeconds = 200.0f;
    Global::Level = 30;
    RunThroughFrame(40);
    EXPECT_TRUE(Unlocks().empty());
    EXPECT_EQ(Global::Coin.Value(), 1000);
}

TEST_F(AchievementSystemTest, PairedGuardSwordsUnlockOnlyTheirOwnAndAllUpgradesWaitsForEveryMaximum) {
    StartGame();
    Global::ResetData();
    StartRecordingUnlocks();
    RunThroughFrame(1);
    Global::SuperRotateSword = true;
    RunThroughFrame(10);
    // The guard swords must not set off the sword achievement, although both are swords.
    EXPECT_EQ(Unlocks(), (std::vector<Unlock>{{"first_time_paired_circle", 10}}));

    auto& items = Global::System<ExpUpgradeSystem>()->Items();
    // Raises all items but the first straight to their maximum, leaving one upgrade open.
    for (std::size_t i = 1; i < items.size(); ++i) items[i]->CurrentLevel = items[i]->MaxLevel();
    items.front()->CurrentLevel = 9;
    // The first item takes its last step from 9 through Upgrade(), the game's own path, and not by
    // assignment. This happens after the check at frame 10, so the unlock falls on frame 20.
    items.front()->Upgrade();
    RunThroughFrame(25);
    EXPECT_EQ(Unlocks().back(), (Unlock{"all_upgrades_finished", 20}));
    // Two in total: reaching the maximum levels unlocked none of the other achievements.
    EXPECT_EQ(Unlocks().size(), 2u);
}

}  // namespace
}  // namespace Brackenholt::Testing
