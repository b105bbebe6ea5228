/*
 * Exercises the coin shop from its catalogue to the stored result of a purchase. Two ladders,
 * coin_percent and max_hp, offer a step once the one before it is bought, while exp_percent stands
 * alone. Stored values have to be written before StartGame, which reads them; balances and chances
 * are set on Global afterwards. A purchase then shows in Global, in the change events and in the
 * recorded writes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/state/GameStateFixture.h"
#include "progression/CoinUpgradeSystem.h"

namespace Brackenholt::Testing {
namespace {

// Catalogue order, which is also the order in which a purchase stores the flags. The tests rely on
// the positions: 0 to 3 are the coin ladder, 4 is the experience step and 5 to 14 are the hit
// point ladder.
const std::vector<std::string> kAllKeys = {
    "coin_percent_lv1", "coin_percent_lv2", "coin_percent_lv3", "coin_percent_lv4", "exp_percent",
    "max_hp",           "max_hp1",          "max_hp2",          "max_hp3",          "max_hp4",
    "max_hp5",          "max_hp6",          "max_hp7",          "max_hp8",          "max_hp9"};

class CoinUpgradeSystemTest : public GameStateFixture {
protected:
    // Looked up on each call rather than kept, so that after Restart the tests reach the system of
    // the new game.
    CoinUpgradeSystem& Shop() { return *Global::System<CoinUpgradeSystem>(); }
    CoinUpgradeItem& Item(const std::string& key) {
        for (auto& item : Shop().Items())
            if (item->Key() == key) return *item;
        // An unknown key is recorded as a failure, and the first item is returned because the
        // function must yield a reference.
        ADD_FAILURE() << "no item " << key;
        return *Shop().Items().front();
    }
    std::vector<std::string> Offered() {
        std::vector<std::string> keys;
        for (auto& item : Shop().Items())
            if (item->ConditionCheck()) keys.push_back(item->Key());
        return keys;
    }
};

TEST_F(CoinUpgradeSystemTest, TheCatalogueHasItsFifteenItemsWithPrices) {
    StartGame();
    // Parallel to kAllKeys, position by position.
    const std::vector<int> prices = {100,  1000, 2000, 5000, 5,    1000, 2000, 3000,
                                     4000, 5000, 6000, 7000, 8000, 9000, 10000};
    ASSERT_EQ(Shop().Items().size(), kAllKeys.size());
    for (std::size_t i = 0; i < kAllKeys.size(); ++i) {
        EXPECT_EQ(Shop().Items()[i]->Key(), kAllKeys[i]);
        EXPECT_EQ(Shop().Items()[i]->Price(), prices[i]) << kAllKeys[i];
    }
    EXPECT_EQ(Item("coin_percent_lv3").Description(), "金币掉落概率提升 Lv3");
    EXPECT_EQ(Item("exp_percent").Description(), "经验值掉落概率提升");
    EXPECT_EQ(Item("max_hp7").Description(), "主角的最大血量+1");
}

TEST_F(CoinUpgradeSystemTest, AFreshInstallationOffersTheFirstStepOfEachLadderAndTheExpStep) {
    StartGame();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"coin_percent_lv1", "exp_percent", "max_hp"}));
    // Exactly the price of the first step, so a balance equal to the price is enough.
    Global::Coin = 100;
    Item("coin_percent_lv1").Upgrade();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"coin_percent_lv2", "exp_percent", "max_hp"}));
}

TEST_F(CoinUpgradeSystemTest, StoredFlagsComeBackAndALadderGoesOnAtItsFirstUnboughtStep) {
    Store().SetInt("max_hp", 1);
    Store().SetInt("max_hp1", 1);
    // Only the integer 1 counts as bought. The 2 here and the text "1" below both leave their
    // items unbought, so the coin ladder still begins at its first step.
    Store().SetInt("coin_percent_lv1", 2);
    Store().SetString("exp_percent", "1");
    StartGame();
    EXPECT_TRUE(Item("max_hp").UpgradeFinish);
    EXPECT_TRUE(Item("max_hp1").UpgradeFinish);
    EXPECT_FALSE(Item("coin_percent_lv1").UpgradeFinish);
    EXPECT_FALSE(Item("exp_percent").UpgradeFinish);
    EXPECT_EQ(Offered(), (std::vector<std::string>{"coin_percent_lv1", "exp_percent", "max_hp2"}));
}

TEST_F(CoinUpgradeSystemTest, BuyingAStepAnnouncesItAndEveryLaterStepOfItsLadder) {
    StartGame();
    std::vector<std::string> changed;
    // Subscribed after StartGame, so the list holds only what the purchases announce. Each handler
    // keeps its own copy of the key.
    for (auto& item : Shop().Items())
        item->OnChanged.Subscribe([&changed, key = item->Key()] { changed.push_back(key); });
    CoinUpgradeSystem::OnCoinUpgradeSystemChanged.Subscribe([&] { changed.push_back("system"); });

    Global::Coin = 100;
    Item("coin_percent_lv1").Upgrade();
    EXPECT_EQ(changed, (std::vector<std::string>{"coin_percent_lv1", "coin_percent_lv2", "coin_percent_lv3",
                                                 "coin_percent_lv4", "system"}));

    changed.clear();
    Global::Coin = 10000;
    // Bought out of turn: Upgrade does not ask whether the step is on offer. The steps before it
    // stay silent, since the announcement runs only forward along the ladder.
    Item("max_hp7").Upgrade();
    EXPECT_EQ(changed, (std::vector<std::string>{"max_hp7", "max_hp8", "max_hp9", "system"}));

    changed.clear();
    Item("exp_percent").Upgrade();
    EXPECT_EQ(changed, (std::vector<std::string>{"exp_percent", "system"}));
}

// All of a purchase is one commit, told only once it is whole; the store reads the new
// balance at once all the same.
TEST_F(CoinUpgradeSystemTest, APurchasePaysAfterItsEffectThenStoresAllFifteenFlagsInOneCommit) {
    StartGame();
    Global::Coin = 1500;
    std::vector<std::string> events;
    Global::CoinPercent.Register([&](float v) { events.push_back("percent " + std::to_string(v)); });
    // These handlers record the order inside a purchase. The coin handler also notes what is
    // visible at that moment: the expected entry lacks "bought", so the item is marked only after
    // the coins are paid, and "told 0" means no write has been reported yet.
    Global::Coin.Register([&](int v) {
        events.push_back("coin " + std::to_string(v) + (Item("coin_percent_lv1").UpgradeFinish ? ", bought" : "") +
                         ", stored " + std::to_string(Store().GetInt("coin")) + ", told " +
                         std::to_string(Writes().size()));
    });
    // Started after the balance is set, so that the 1500 is not among the recorded writes.
    StartRecordingWrites();

    Item("coin_percent_lv1").Upgrade();
    EXPECT_EQ(events, (std::vector<std::string>{"percent " + std::to_string(0.2f), "coin 1400, stored 1400, told 0"}));
    std::vector<std::string> expected = {"CoinPercent=0.2", "coin=1400"};
    // All fifteen flags are written, the unbought ones as 0. With the chance and the balance that
    // makes 17 writes in a single batch.
    for (auto& key : kAllKeys) expected.push_back(key + (key == "coin_percent_lv1" ? "=1" : "=0"));
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(Batches(), (std::vector<std::vector<std::string>>{expected}));
}

TEST_F(CoinUpgradeSystemTest, BuyingWholeLaddersRaisesTheirValues) {
    StartGame();
    Global::Coin = 200000;
    for (const char* key : {"coin_percent_lv1", "coin_percent_lv2", "coin_percent_lv3", "coin_percent_lv4"}) {
        // Checked before each purchase, so the loop also proves that every step opens the next
        // one.
        ASSERT_TRUE(Item(key).ConditionCheck()) << key;
        Item(key).Upgrade();
    }
    for (std::size_t i = 5; i < kAllKeys.size(); ++i) {
        ASSERT_TRUE(Item(kAllKeys[i]).ConditionCheck()) << kAllKeys[i];
        Item(kAllKeys[i]).Upgrade();
    }
    Item("exp_percent").Upgrade();
    EXPECT_NEAR(Global::CoinPercent.Value(), 0.5f, 1e-6f);
    // The three hit points of a fresh game plus one for each of the ten steps.
    EXPECT_EQ(Global::MaxHP.Value(), 13);
    EXPECT_NEAR(Global::ExpPercent.Value(), 0.5f, 1e-6f);
    // The coin ladder costs 8100, the hit point ladder 55000 and the experience step 5, which
    // leaves 136895.
    EXPECT_EQ(Global::Coin.Value(), 200000 - (100 + 1000 + 2000 + 5000) - 55000 - 5);
    EXPECT_TRUE(Offered().empty());

    // The new game has to rebuild the raised maximum from the store, and the hero starts it at
    // full health.
    Restart();
    EXPECT_EQ(Global::MaxHP.Value(), 13);
    EXPECT_EQ(Global::HP.Value(), 13);
    for (auto& item : Shop().Items()) EXPECT_TRUE(item->UpgradeFinish) << item->Key();
}

TEST_F(CoinUpgradeSystemTest, ABoughtItemIsNeverOfferedWhateverItsCondition) {
    CoinUpgradeItem item;
    item.Condition([](CoinUpgradeItem&) { return true; });
    EXPECT_TRUE(item.ConditionCheck());
    item.UpgradeFinish = true;
    EXPECT_FALSE(item.ConditionCheck());

    // Next makes the second item wait for the first, with no condition set by hand and no shop
    // around them.
    CoinUpgradeItem first, second;
    first.Next(second);
    EXPECT_FALSE(second.ConditionCheck());
    first.UpgradeFinish = true;
    EXPECT_TRUE(second.ConditionCheck());
}

TEST_F(CoinUpgradeSystemTest, APurchaseAtTheTopOfIntKeepsMaxHPThereAndChancesStopAtOne) {
    StartGame();
    // Adding one here would overflow a signed int, which is undefined in C++, so the purchase has
    // to stop at the maximum. The price of 1000 is paid all the same.
    Global::MaxHP = std::numeric_limits<int>::max();
    Global::Coin = 5000;
    Item("max_hp").Upgrade();
    EXPECT_EQ(Global::MaxHP.Value(), std::numeric_limits<int>::max());
    EXPECT_EQ(Global::Coin.Value(), 4000);
    // Close enough to 1 that a full step would pass it, so the exact 1.0 below shows the cap at
    // work.
    Global::ExpPercent = 0.95f;
    Item("exp_percent").Upgrade();
    EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), 1.0f) << "a chance above 1 would be refused when read back";
}

}  // namespace
}  // namespace Brackenholt::Testing
