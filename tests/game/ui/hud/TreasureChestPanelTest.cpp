/*
 * Checks what a chest grants and that its button lets the run go on. The rewards form tiers: a
 * weapon at level 7 or more whose passive is owned is paired, otherwise an owned unfinished
 * upgrade gains a level, otherwise there are coins or, for a hurt hero, sometimes a heal. Tests
 * set levels and globals, trigger the chest signal and read the result at once, because the reward
 * is granted on opening and not on confirming. Tests that open several chests confirm each one
 * before the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/hud/HudHost.h"
#include "platform/ui/Button.h"
#include "state/Global.h"

namespace Brackenholt::Testing {
namespace {

class ChestTest : public HudTest {
protected:
    void SetUp() override { Start(); }
    // May be called again within a test to launch a fresh game, which the table rows and the
    // seeded runs depend on: a flag or level left from the row before would change the tier. The
    // HUD opens paused on the weapon choice, so the choice is hidden and the scale set to 1.
    // Otherwise a chest's pause could not be told from the one already there.
    void Start(std::uint64_t seed = 1) {
        Launch({}, seed);
        Hud().ExpUpgradePanel->Hide();
        Clock().SetTimeScale(1);
    }
    TreasureChestPanel& Chest() { return *Hud().TreasureChestPanel.Get(); }
    /// Collects a chest: the HUD pauses and shows the panel, which grants its reward.
    void OpenChest() { UIGamePanel::OpenTreasurePanel.Trigger(); }
    // Click acts on the button directly, so the resume can be checked without running a frame.
    void Confirm() { Chest().BtnSure->Click(); }
    std::string Content() { return Chest().Content->GetText(); }
    bool IconShown() { return Chest().Icon->Object().ActiveSelf(); }
    std::string IconSprite() { return SpriteName(Chest().Icon.Get()); }
};

TEST_F(ChestTest, RewardTiersInOrder) {
    using Levels = std::vector<std::pair<const char*, int>>;
    enum class Tier { Pairing, Upgrade, Coins };
    struct Row {
        const char* Label;
        // The pairing case below reads the sword's starting level from the first entry, so in
        // those rows the sword has to come first.
        Levels Owned;
        bool SwordAlreadyPaired;
        Tier Expected;
    };
    const Row rows[] = {
        {"sword at 7 with its passive pairs", {{"simple_sword", 7}, {"simple_critical", 1}}, false, Tier::Pairing},
        {"sword at 10 with its passive pairs", {{"simple_sword", 10}, {"simple_critical", 1}}, false, Tier::Pairing},
        {"sword at 6 with its passive is upgraded",
         {{"simple_sword", 6}, {"simple_critical", 1}},
         false,
         Tier::Upgrade},
        {"sword at 7 without its passive is upgraded", {{"simple_sword", 7}}, false, Tier::Upgrade},
        {"a paired sword is not paired again", {{"simple_sword", 10}, {"simple_critical", 1}}, true, Tier::Upgrade},
        {"nothing owned gives coins", {}, false, Tier::Coins},
        {"only finished upgrades give coins", {{"simple_critical", 5}, {"simple_sword", 10}}, true, Tier::Coins},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        Start();
        for (const auto& [key, level] : row.Owned) RaiseTo(key, level);
        // Setting the flag directly makes the sword count as paired without a chest having done
        // it.
        if (row.SwordAlreadyPaired) Global::SuperSword = true;
        ExpUpgradeItem& sword = Item("simple_sword");
        // Registered after the setup, so the list holds just the levels that the chest grants. The
        // callback keeps a reference to this row's list and is therefore bound to this row's HUD.
        std::vector<int> swordLevels;
        sword.CurrentLevel.Register([&](int level) { swordLevels.push_back(level); }).BindTo(Hud().Object());
        int coins = Global::Coin.Value();

        OpenChest();
        EXPECT_EQ(Clock().TimeScale(), 0);
        ASSERT_TRUE(Chest().IsShown());
        switch (row.Expected) {
            case Tier::Pairing: {
                std::vector<int> expected;
                // A sword at 7 has to pass through 8, 9 and 10. One already at 10 gives an empty
                // list, so pairing it must not report any level.
                for (int l = row.Owned[0].second + 1; l <= 10; ++l) expected.push_back(l);
                EXPECT_EQ(swordLevels, expected);  // each level applied in turn
                EXPECT_TRUE(Global::SuperSword.Value());
                EXPECT_EQ(Content(), "<b>" + sword.PairedName() + "</b>\n" + sword.PairedDescription());
                EXPECT_TRUE(IconShown());
                EXPECT_EQ(IconSprite(), "paired_simple_sword_icon");
                EXPECT_EQ(Global::Coin.Value(), coins);
                break;
            }
            case Tier::Upgrade: {
                // No change is fine too: where the passive is also unfinished, the chest may have
                // raised that one instead.
                EXPECT_FALSE(swordLevels.size() > 1);
                EXPECT_TRUE(IconShown());
                EXPECT_EQ(Global::SuperSword.Value(), row.SwordAlreadyPaired);
                EXPECT_EQ(Global::Coin.Value(), coins);
                break;
            }
            case Tier::Coins:
                EXPECT_EQ(Content(), "增加 50 金币");
                EXPECT_FALSE(IconShown());
                EXPECT_EQ(Global::Coin.Value(), coins + 50);
                break;
        }
        Confirm();
        EXPECT_EQ(Clock().TimeScale(), 1);
        EXPECT_FALSE(Chest().IsShown());
    }
}

TEST_F(ChestTest, UpgradeTierTellsOfTheLevelItGrants) {
    RaiseTo("simple_sword", 3);  // the only owned upgrade
    // Description() speaks of the level to come, so it is read before the chest grants level 4.
    // Afterwards it already tells of the level after that, and the panel must not show that text.
    std::string next = Item("simple_sword").Description();
    OpenChest();
    EXPECT_EQ(Item("simple_sword").CurrentLevel.Value(), 4);
    EXPECT_EQ(Content(), next);
    EXPECT_NE(Content(), Item("simple_sword").Description());
    EXPECT_EQ(IconSprite(), "simple_sword_icon");
}

TEST_F(ChestTest, UpgradeTierPicksAmongOwnedUnfinishedOnesOnly) {
    RaiseTo("simple_sword", 2);
    RaiseTo("damage_rate", 1);
    RaiseTo("simple_critical", 5);  // finished
    std::set<std::string> raised;
    for (int i = 0; i < 12; ++i) {
        int sword = Item("simple_sword").CurrentLevel.Value(), damage = Item("damage_rate").CurrentLevel.Value();
        OpenChest();
        if (Item("simple_sword").CurrentLevel.Value() == sword + 1) raised.insert("simple_sword");
        if (Item("damage_rate").CurrentLevel.Value() == damage + 1) raised.insert("damage_rate");
        EXPECT_EQ(Item("simple_sword").CurrentLevel.Value() + Item("damage_rate").CurrentLevel.Value(),
                  sword + damage + 1);
        Confirm();
        if (Item("damage_rate").UpgradeFinish()) break;
    }
    // Both names have to turn up over the loop, so a choice that stuck to one candidate would
    // fail.
    EXPECT_EQ(raised, (std::set<std::string>{"simple_sword", "damage_rate"}));
    EXPECT_EQ(Item("simple_critical").CurrentLevel.Value(), 5);
}

TEST_F(ChestTest, TwoPairableWeaponsAreEachChosenAndOnlyOneIsPairedPerChest) {
    int swordFirst = 0;
    for (int run = 0; run < 24; ++run) {
        // The seeds 100 to 123 vary the pick from run to run and keep the test repeatable.
        Start(100 + static_cast<std::uint64_t>(run));
        RaiseTo("simple_sword", 7);
        RaiseTo("simple_critical", 1);
        RaiseTo("simple_knife", 8);
        RaiseTo("damage_rate", 1);
        OpenChest();
        // The flags differ exactly when one weapon is paired and the other is not, so neither and
        // both fail alike. The second chest then has one candidate left and must pair it.
        ASSERT_NE(Global::SuperSword.Value(), Global::SuperKnife.Value());
        swordFirst += Global::SuperSword.Value() ? 1 : 0;
        Confirm();
        OpenChest();
        EXPECT_TRUE(Global::SuperSword.Value() && Global::SuperKnife.Value());
        Confirm();
    }
    // An even pick gives about 12 of 24. The accepted range of 5 to 19 leaves room for chance but
    // catches a pick that strongly favours one weapon.
    EXPECT_GT(swordFirst, 4);
    EXPECT_LT(swordFirst, 20);
}

TEST_F(ChestTest, WhileHurtAndWithNothingToUpgradeAboutOneChestInFiveHeals) {
    Global::MaxHP = 3;
    int heals = 0, coinRewards = 0;
    const int chests = 300;
    for (int i = 0; i < chests; ++i) {
        // A heal brings the hit points to the maximum of 3, so they are lowered again for each
        // chest. Otherwise the first heal would end the chance of another.
        Global::HP = 2;
        int coins = Global::Coin.Value();
        int hpRequests = Requested("HP");
        OpenChest();
        EXPECT_FALSE(IconShown());
        if (Content() == "恢复 1 血量") {
            ++heals;
            EXPECT_EQ(Global::HP.Value(), 3);
            EXPECT_EQ(Global::Coin.Value(), coins);
            EXPECT_EQ(Requested("HP"), hpRequests + 1);
        } else {
            ++coinRewards;
            EXPECT_EQ(Content(), "增加 50 金币");
            EXPECT_EQ(Global::HP.Value(), 2);
            EXPECT_EQ(Global::Coin.Value(), coins + 50);
            EXPECT_EQ(Requested("HP"), hpRequests);
        }
        Confirm();
    }
    // One in five of 300 chests is 60 heals, and anything from 36 to 89 is accepted.
    EXPECT_GT(heals, 35);
    EXPECT_LT(heals, 90);
    EXPECT_EQ(heals + coinRewards, chests);
}

TEST_F(ChestTest, AtFullHitPointsTheFallbackAlwaysGivesCoins) {
    for (int i = 0; i < 40; ++i) {
        OpenChest();
        ASSERT_EQ(Content(), "增加 50 金币");
        Confirm();
    }
    // The total from all the chests, 40 * 50 = 2000, shows that none paid twice or not at all.
    EXPECT_EQ(Global::Coin.Value(), 40 * 50);
    EXPECT_EQ(Global::HP.Value(), Global::MaxHP.Value());
    EXPECT_EQ(Requested("HP"), 0);
}

TEST_F(ChestTest, TheConfirmButtonResumesWhenTapped) {
    OpenChest();
    ASSERT_EQ(Clock().TimeScale(), 0);
    // Unlike Confirm(), this goes through the pointer input, so frames run before and after the
    // tap. They run at time scale 0, which means that the button has to react while the game is
    // paused.
    Host().Step();
    Host().Tap(Chest().BtnSure->Object());
    Host().Step(3);
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_FALSE(Chest().IsShown());
    EXPECT_EQ(Requested("ButtonClick"), 0);  // the confirm button has no sound of its own
}

}  // namespace
}  // namespace Brackenholt::Testing
