/*
 * Checks the coin shop on the start screen: which upgrade buttons it shows, which can be pressed,
 * what a purchase changes and what survives a restart. The tests launch the game, optionally over
 * a prepared save, open the shop by tapping and identify buttons by comparing their labels with
 * the upgrade system's items. The balance is shared global state that the panel follows, so
 * several tests assign it directly and read the panel straight afterwards. A table of cases runs
 * the whole path from save to purchase to restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "game/ui/StartScreenHost.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/Global.h"
#include "ui/CoinUpgradePanel.h"

namespace Brackenholt::Testing {
namespace {

// The ten steps of the health ladder. The first key has no number, so the level shown is one above
// the number in the key: max_hp is Lv1 and max_hp3 is Lv4.
const std::vector<std::string> kHpKeys = {"max_hp",  "max_hp1", "max_hp2", "max_hp3", "max_hp4",
                                          "max_hp5", "max_hp6", "max_hp7", "max_hp8", "max_hp9"};

// Takes the first list by value and extends that copy, so the caller's list and the shared kHpKeys
// stay as they are.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CoinShopTest : public StartScreenTest {
protected:
    CoinUpgradePanel& OpenShop() {
        Tap(StartPanel().BtnCoinUpgrade->Object());
        return *StartPanel().CoinUpgradePanel.Get();
    }
    const CoinUpgradeItem& Item(const std::string& key) {
        for (const auto& item : Global::System<CoinUpgradeSystem>()->Items())
            if (item->Key() == key) return *item;
        // Thrown rather than returned, as the caller needs a reference; the test framework reports
        // it as a failure naming the key.
        throw std::runtime_error("no coin upgrade " + key);
    }
    /// The item keys of the buttons on screen, in list order, found by their labels.
    std::vector<std::string> ShownKeys(CoinUpgradePanel& shop, bool interactableOnly = false) {
        std::vector<std::string> keys;
        for (GameObject* entry :
             ShownEntries(shop.CoinUpgradeItemRoot->Object(), shop.CoinUpgradeItemTemplate->Object())) {
            if (interactableOnly && !entry->GetComponent<Button>()->Interactable) continue;
            std::string label = TextOf(*entry);
            // Stays in the result when no item has this label, so a wrong label shows up in the
            // failed comparison instead of vanishing from the list.
            std::string key = "<unknown: " + label + ">";
            for (const auto& item : Global::System<CoinUpgradeSystem>()->Items())
                if (CoinUpgradePanel::ItemText(*item) == label) key = item->Key();
            keys.push_back(key);
        }
        return keys;
    }
    // Searches every child of the root and not just the shown entries, so it also finds the
    // buttons of ladder steps that are still hidden. The template is excluded because it sits
    // under the same root.
    GameObject& EntryOf(CoinUpgradePanel& shop, const std::string& key) {
        std::string label = CoinUpgradePanel::ItemText(Item(key));
        for (GameObject* child : shop.CoinUpgradeItemRoot->Object().Children())
            if (child != &shop.CoinUpgradeItemTemplate->Object() && TextOf(*child) == label) return *child;
        throw std::runtime_error("no button for " + key);
    }
    std::size_t CopyCount(CoinUpgradePanel& shop) {
        return shop.CoinUpgradeItemRoot->Object().Children().size() - 1;  // less the template
    }
};

TEST_F(CoinShopTest, FreshInstallShowsTheFirstStepOfEachLadderNoneAffordable) {
    Launch();
    CoinUpgradePanel& shop = OpenShop();
    EXPECT_EQ(ShownKeys(shop), (std::vector<std::string>{"coin_percent_lv1", "exp_percent", "max_hp"}));
    EXPECT_EQ(ShownKeys(shop, true), std::vector<std::string>{});
    // Four coin steps, one experience step and ten health steps make 15. Steps that are not yet on
    // offer have a button too, which is why only three of them are shown.
    EXPECT_EQ(CopyCount(shop), 15u);
    EXPECT_EQ(shop.CoinText->GetText(), "金币:0");
    EXPECT_EQ(TextOf(EntryOf(shop, "coin_percent_lv1")), "金币掉落概率提升 Lv1 100 金币");
    EXPECT_FALSE(shop.CoinUpgradeItemTemplate->Object().ActiveSelf());
}

// Each row: a save left by an earlier session, taps on the shop's buttons, what the shop
// shows then, and what the save holds after quitting and starting again.
struct ShopCase {
    const char* Name;
    // Balance in the save before the launch.
    int Coins;
    // Keys whose bought flag is already set in the save; these get no button at all.
    std::vector<std::string> BoughtBefore;
    // Keys tapped in this order. A tap may be one that buys nothing, so this is not a list of
    // purchases.
    std::vector<std::string> Taps;
    int CoinsAfter;
    std::vector<std::string> Shown;
    // Keys pressable after the taps, a subset of Shown in the same order.
    std::vector<std::string> Pressable;
    // Successful purchases, counted by the sound each one plays.
    int Purchases;
};

// Makes the test framework print a failing case by its name instead of dumping the bytes of the
// struct.
void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.Name; }

// Prices are built into the balances. In the two-step case 3005 is 1000 for max_hp, 2000 for
// max_hp1 and 5 for exp_percent, which leaves 0. In the ladder case 1100 less 100 leaves exactly
// 1000, still enough for the next coin step and for max_hp.
const ShopCase kShopCases[] = {
    {"exactly the price", 5, {}, {"exp_percent"}, 0, {"coin_percent_lv1", "max_hp"}, {}, 1},
    {"a press on a button the balance does not cover buys nothing", 50, {}, {"coin_percent_lv1"}, 50,
     {"coin_percent_lv1", "exp_percent", "max_hp"}, {"exp_percent"}, 0},
    {"the ladder's next step appears in its place", 1100, {}, {"coin_percent_lv1"}, 1000,
     {"coin_percent_lv2", "exp_percent", "max_hp"}, {"coin_percent_lv2", "exp_percent", "max_hp"}, 1},
    {"two steps of one ladder in a row", 3005, {}, {"max_hp", "max_hp1", "exp_percent"}, 0,
     {"coin_percent_lv1", "max_hp2"}, {}, 3},
    {"steps bought before the visit get no button", 0, Join({"coin_percent_lv1"}, kHpKeys), {}, 0,
     {"coin_percent_lv2", "exp_percent"}, {}, 0},
    {"everything bought leaves only the balance", 77,
     Join({"coin_percent_lv1", "coin_percent_lv2", "coin_percent_lv3", "coin_percent_lv4", "exp_percent"}, kHpKeys),
     {}, 77, {}, {}, 0},
};

class CoinShopCases : public CoinShopTest, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(CoinShopCases, ShowsBuysAndStores) {
    const ShopCase& c = GetParam();
    // Shared by both launches, so the second one reads what the first one stored.
    TempFolder data;
    Launch(
        [&](KeyValueStore& store) {
            store.SetInt("coin", c.Coins);
            for (const auto& key : c.BoughtBefore) store.SetInt(key, 1);
        },
        data.Path());
    CoinUpgradePanel& shop = OpenShop();
    // Checked before the taps, so it depends only on the save: the last case has bought 5 + 10
    // steps and gets 15 - 15 = 0 buttons.
    EXPECT_EQ(CopyCount(shop), 15 - c.BoughtBefore.size());
    // The button is looked up anew for each tap, because a later key may name a step that only an
    // earlier purchase put on offer, as max_hp1 does after max_hp.
    for (const auto& key : c.Taps) Tap(EntryOf(shop, key));

    EXPECT_EQ(Global::Coin.Value(), c.CoinsAfter);
    EXPECT_EQ(shop.CoinText->GetText(), "金币:" + std::to_string(c.CoinsAfter));
    EXPECT_EQ(ShownKeys(shop), c.Shown);
    EXPECT_EQ(ShownKeys(shop, true), c.Pressable);
    EXPECT_EQ(Host().PlayedCount("AbilityLevelUp"), c.Purchases);

    // Quit and start again: the balance and the bought flags were stored once.
    std::vector<std::string> bought = c.BoughtBefore;
    // Keeps only the taps that really bought something. This has to happen before the restart,
    // since afterwards UpgradeFinish would come from the very save being checked.
    for (const auto& key : c.Taps)
        if (Item(key).UpgradeFinish && std::find(bought.begin(), bought.end(), key) == bought.end()) bought.push_back(key);
    Launch({}, data.Path());
    EXPECT_EQ(Global::Coin.Value(), c.CoinsAfter);
    // Goes through all items, not just the bought ones, so a flag stored for the wrong key fails
    // as well.
    for (const auto& item : Global::System<CoinUpgradeSystem>()->Items()) {
        bool expected = std::find(bought.begin(), bought.end(), item->Key()) != bought.end();
        EXPECT_EQ(item->UpgradeFinish, expected) << item->Key();
    }
    CoinUpgradePanel& again = OpenShop();
    // Steps bought in the first session had a button there; now they count as bought before the
    // visit and get none.
    EXPECT_EQ(CopyCount(again), 15 - bought.size());
    EXPECT_EQ(ShownKeys(again), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, CoinShopCases, ::testing::ValuesIn(kShopCases),
                         [](const ::testing::TestParamInfo<ShopCase>& row) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // everything else is replaced: "exactly the price" becomes
                             // "exactly_the_price". Two cases must not end up with the same name.
                             for (const char* p = row.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(CoinShopTest, AnyChangeOfTheBalanceUpdatesTextAndEveryButton) {
    Launch();
    CoinUpgradePanel& shop = OpenShop();
    // No frame is run between the assignments and the checks, so the panel has to react to the
    // change itself.
    Global::Coin = 1000;
    EXPECT_EQ(shop.CoinText->GetText(), "金币:1000");
    EXPECT_EQ(ShownKeys(shop, true), (std::vector<std::string>{"coin_percent_lv1", "exp_percent", "max_hp"}));
    // One coin below the price of coin_percent_lv1, which leaves only exp_percent at 5 coins.
    Global::Coin = 99;
    EXPECT_EQ(ShownKeys(shop, true), std::vector<std::string>{"exp_percent"});
    // Closing and opening again shows the same buttons; nothing is rebuilt.
    std::size_t copies = CopyCount(shop);
    Tap(shop.BtnClose->Object());
    Tap(StartPanel().BtnCoinUpgrade->Object());
    EXPECT_EQ(CopyCount(shop), copies);
}

// The label names the button; what the player reads is its three columns, and the price's
// colour says at a glance whether the balance covers it.
TEST_F(CoinShopTest, RowsShowNameLevelAndPriceApartThePriceColouredByWhatTheBalanceCovers) {
    Launch();
    CoinUpgradePanel& shop = OpenShop();
    // Exactly the price of coin_percent_lv1: a balance equal to the price counts as covering it.
    Global::Coin = 100;
    // Looks the button up on each call by its full label, which therefore must not change with the
    // balance.
    auto column = [&](const std::string& key, const char* name) -> Text& {
        return *EntryOf(shop, key).FindChild(name)->GetComponent<Text>();
    };
    struct Row {
        const char* Key;
        const char* Name;
        const char* Level;
        const char* Price;
        bool Affordable;
        const char* Effect;
    };
    const Row rows[] = {
        {"coin_percent_lv1", "金币掉落概率提升", "Lv1", "100", true, "+10% 金币掉落率"},
        {"coin_percent_lv3", "金币掉落概率提升", "Lv3", "2000", false, "+10% 金币掉落率"},
        {"exp_percent", "经验值掉落概率提升", "", "5", true, "+10% 经验掉落率"},
        {"max_hp", "主角的最大血量+1", "Lv1", "1000", false, "+1 最大血量"},
        {"max_hp3", "主角的最大血量+1", "Lv4", "4000", false, "+1 最大血量"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Key);
        EXPECT_EQ(TextOf(EntryOf(shop, row.Key)), CoinUpgradePanel::ItemText(Item(row.Key))) << "the label stays";
        EXPECT_EQ(column(row.Key, CoinUpgradePanel::NameColumn).GetText(), row.Name);
        EXPECT_EQ(column(row.Key, CoinUpgradePanel::LevelColumn).GetText(), row.Level);
        EXPECT_EQ(column(row.Key, CoinUpgradePanel::PriceColumn).GetText(), row.Price);
        EXPECT_EQ(column(row.Key, CoinUpgradePanel::EffectColumn).GetText(), row.Effect);
        EXPECT_EQ(column(row.Key, CoinUpgradePanel::PriceColumn).GetColor(),
                  row.Affordable ? shop.AffordableColor : shop.UnaffordableColor);
    }
    EXPECT_NE(shop.AffordableColor, shop.UnaffordableColor);
    Global::Coin = 1000;
    EXPECT_EQ(column("max_hp", CoinUpgradePanel::PriceColumn).GetColor(), shop.AffordableColor) << "follows the balance";
    // One coin short of the price of 5, so the colour must also change back.
    Global::Coin = 4;
    EXPECT_EQ(column("exp_percent", CoinUpgradePanel::PriceColumn).GetColor(), shop.UnaffordableColor);
}

// The effect column is the item's own data, and buying raises the stat by exactly that much.
TEST_F(CoinShopTest, WhatARowSaysItGivesIsWhatBuyingItGives) {
    Launch();
    CoinUpgradePanel& shop = OpenShop();
    // Enough for both purchases, so neither tap can fail for want of coins.
    Global::Coin = 100000;
    const CoinUpgradeItem::Effect& chance = Item("exp_percent").GetEffect();
    const CoinUpgradeItem::Effect& hp = Item("max_hp").GetEffect();
    EXPECT_TRUE(chance.Percent);
    EXPECT_FALSE(hp.Percent);
    float expBefore = Global::ExpPercent.Value();
    int hpBefore = Global::MaxHP.Value();
    Tap(EntryOf(shop, "exp_percent"));
    Tap(EntryOf(shop, "max_hp"));
    // The amount is a fraction added to the stat, so a label of +10% stands for 0.1; the
    // comparison allows for float rounding.
    EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), expBefore + chance.Amount);
    EXPECT_EQ(Global::MaxHP.Value(), hpBefore + static_cast<int>(hp.Amount));
}

TEST(CoinShopEffect, TextFollowsTheEffectsKindAndAmount) {
    struct Row {
        CoinUpgradeItem::Effect Effect;
        const char* Text;
    };
    // A percentage is the amount times 100, so 0.25 reads 25%. A plain amount drops its decimals
    // when whole and shows two otherwise, as 2 and 0.50 do.
    const Row rows[] = {
        {{"金币掉落率", 0.1f, true}, "+10% 金币掉落率"},
        {{"金币掉落率", 0.25f, true}, "+25% 金币掉落率"},
        {{"最大血量", 2, false}, "+2 最大血量"},
        {{"移速", 0.5f, false}, "+0.50 移速"},
        {{"", 1, false}, ""},  // an item without an effect shows an empty column
    };
    for (const Row& row : rows) {
        CoinUpgradeItem item;
        item.WithEffect(row.Effect);
        EXPECT_EQ(CoinUpgradePanel::EffectText(item), row.Text);
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
