/*
 * Checks the experience upgrades: the order and limits of the catalogue, the offers drawn on a
 * level change, what upgrading does to the values in Global, and how weapons pair. The fixture
 * starts a game and resets the run data, so a test body begins from fresh levels; it then either
 * assigns CurrentLevel, which only moves the level, or calls Upgrade, which also applies the
 * effect. Results are read back through Global and the items' Visible flags. That state is shared,
 * so several loops call Global::ResetData before each case. The expected numbers are written out
 * here and have to change together with the catalogue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/state/GameStateFixture.h"
#include "progression/ExpUpgradeSystem.h"

namespace Brackenholt::Testing {
namespace {

class ExpUpgradeSystemTest : public GameStateFixture {
protected:
    // The reset comes after the start, so whatever starting the game left in the run data is
    // cleared before a test body runs.
    ExpUpgradeSystemTest() {
        StartGame();
        Global::ResetData();
    }
    ExpUpgradeSystem& Upgrades() { return *Global::System<ExpUpgradeSystem>(); }
    // Gives the system's own item, so a level set through it changes the live catalogue. The key
    // must exist; the expectation puts a mistyped one in the report.
    ExpUpgradeItem& Item(const std::string& key) {
        ExpUpgradeItem* item = Upgrades().Find(key);
        EXPECT_NE(item, nullptr) << key;
        return *item;
    }
    // A set drops the catalogue order, so two offers compare equal when they hold the same items,
    // however they were drawn.
    std::set<std::string> VisibleKeys() {
        std::set<std::string> keys;
        for (auto& item : Upgrades().Items())
            if (item->Visible.Value()) keys.insert(item->Key());
        return keys;
    }
    // Leaves the first items of the catalogue as they are and finishes the rest: with 3,
    // simple_sword, rotate_sword and simple_bomb stay open. With 11 the loop does not run. Levels
    // are assigned, not upgraded, so no effects reach Global.
    void FinishAllBut(std::size_t unfinished) {
        auto& items = Upgrades().Items();
        for (std::size_t i = unfinished; i < items.size(); ++i) items[i]->CurrentLevel = items[i]->MaxLevel();
    }
};

// The order is part of the contract, because other tests rely on positions: FinishAllBut counts
// from the front, and the all-finished test takes item 0 to be simple_sword.
TEST_F(ExpUpgradeSystemTest, CatalogueHoldsTheElevenItemsInOrder) {
    struct Row {
        const char* Key;
        bool IsWeapon;
        int MaxLevel;
        const char* IconName;
    };
    const std::vector<Row> rows = {
        {"simple_sword", true, 10, "simple_sword_icon"},
        {"rotate_sword", true, 10, "rotate_sword_icon"},
        {"simple_bomb", false, 10, "bomb_icon"},
        {"simple_knife", true, 10, "simple_knife_icon"},
        {"basket_ball", true, 10, "ball_icon"},
        {"simple_critical", false, 5, "critical_icon"},
        {"damage_rate", false, 5, "damage_icon"},
        {"simple_fly_count", false, 3, "fly_icon"},
        {"movement_speed_rate", false, 5, "movement_icon"},
        {"simple_collectable_area", false, 3, "collectable_icon"},
        {"simple_exp", false, 5, "exp_icon"},
    };
    auto& items = Upgrades().Items();
    // Fatal, since the loop below indexes the items by the row number and would run past a shorter
    // list.
    ASSERT_EQ(items.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Key);
        EXPECT_EQ(items[i]->Key(), rows[i].Key);
        EXPECT_EQ(items[i]->IsWeapon, rows[i].IsWeapon);
        EXPECT_EQ(items[i]->MaxLevel(), rows[i].MaxLevel);
        EXPECT_EQ(items[i]->IconName(), rows[i].IconName);
        // Exactly the ten-level items have a paired form. That includes simple_bomb, which is not
        // marked as a weapon, so IsWeapon cannot stand in for this check.
        EXPECT_EQ(items[i]->PairedName().empty(), rows[i].MaxLevel != 10);
        // The lookup by key and the ordered list must lead to the same object, or a level raised
        // through one would not show in the other.
        EXPECT_EQ(Upgrades().Dictionary.at(rows[i].Key), items[i]);
    }
    EXPECT_EQ(Item("simple_bomb").PairedName(), "合成后的炸弹");
    EXPECT_EQ(Item("simple_bomb").PairedDescription(), "每隔 15 秒爆炸一次");
    EXPECT_EQ(Item("simple_bomb").PairedIconName(), "paired_bomb_icon");
}

TEST_F(ExpUpgradeSystemTest, ALevelUpOffersFourUnfinishedItemsOrAllThatAreLeft) {
    // The counts cover the full catalogue, one more than an offer holds, exactly an offer, and
    // each smaller number down to nothing left.
    for (std::size_t unfinished : {11u, 5u, 4u, 3u, 2u, 1u, 0u}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << unfinished << " unfinished, seed " << seed);
            Global::ResetData();
            // Everything starts visible, so the roll also has to hide what it does not offer; an
            // item left showing would make the count too large.
            for (auto& item : Upgrades().Items()) item->Visible = true;
            FinishAllBut(unfinished);
            // Seeded after the setup and right before the level change, so the roll starts from a
            // known point of the random sequence.
            GetEngine().Rng().Seed(seed);
            Global::Level = Global::Level.Value() + 1;

            auto visible = VisibleKeys();
            // With 11 or 5 unfinished the offer holds 4 items, with 3 it holds 3, and with 0 it is
            // empty rather than filled up with finished ones.
            EXPECT_EQ(visible.size(), std::min<std::size_t>(unfinished, 4));
            for (auto& key : visible) EXPECT_FALSE(Item(key).UpgradeFinish()) << key;
        }
    }
}

TEST_F(ExpUpgradeSystemTest, OffersAreDrawnFromTheSeededRandomSource) {
    // A set of offers, so its size at the end is the number of different offers the seeds gave.
    std::set<std::set<std::string>> offers;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        GetEngine().Rng().Seed(seed);
        Upgrades().Roll();
        offers.insert(VisibleKeys());
        // Going back to the same seed must bring back an offer already in the set; a draw from
        // another random source would soon miss it.
        GetEngine().Rng().Seed(seed);
        Upgrades().Roll();
        EXPECT_TRUE(offers.count(VisibleKeys()));
    }
    // Four out of eleven items can be chosen in 330 ways, so more than five different offers from
    // twenty seeds is a low bar that a working draw clears easily.
    EXPECT_GT(offers.size(), 5u) << "twenty seeds should not keep giving the same few offers";
}

TEST_F(ExpUpgradeSystemTest, TheFirstOfferIsTheFourWeaponsAlsoAfterALongRun) {
    const std::set<std::string> weapons = {"simple_sword", "rotate_sword", "simple_knife", "basket_ball"};
    Upgrades().RandomWeapon();
    EXPECT_EQ(VisibleKeys(), weapons);

    // Six level changes and a finished sword leave old offers and progress behind, which the reset
    // has to clear for the weapons to be offered again.
    for (int i = 0; i < 6; ++i) Global::Level = Global::Level.Value() + 1;
    Item("simple_sword").CurrentLevel = 10;
    Global::ResetData();
    // The reset alone leaves nothing on offer; the first offer appears only once RandomWeapon is
    // called.
    EXPECT_TRUE(VisibleKeys().empty());
    Upgrades().RandomWeapon();
    EXPECT_EQ(VisibleKeys(), weapons);
}

TEST_F(ExpUpgradeSystemTest, EachLevelChangeRollsOnceBeforeLaterSubscribersAndTheSameLevelRollsNothing) {
    std::set<std::string> seenByHud;
    // Registered after the fixture has started the game, so this observer stands behind the
    // system's own one and must find the new offer complete.
    Global::Level.Register([&](int) { seenByHud = VisibleKeys(); });
    int visibilityChanges = 0;
    for (auto& item : Upgrades().Items()) item->Visible.Register([&](bool) { ++visibilityChanges; });

    // The roll on a level change prints one line, so the captured text shows how often the handler
    // ran: a second run would print the line twice.
    testing::internal::CaptureStdout();
    Global::Level = 2;
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Level Up\n");
    EXPECT_EQ(seenByHud.size(), 4u);
    EXPECT_EQ(seenByHud, VisibleKeys());

    auto offer = VisibleKeys();
    // Cleared here because the first roll has already changed visibilities; from now on a single
    // change would mean that the equal level was announced.
    visibilityChanges = 0;
    testing::internal::CaptureStdout();
    Global::Level = 2;
    printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");
    EXPECT_EQ(visibilityChanges, 0);
    EXPECT_EQ(VisibleKeys(), offer);
}

TEST_F(ExpUpgradeSystemTest, EveryItemUpgradedThroughAllItsLevelsEndsAtItsListedValues) {
    using G = Global;
    struct Expect {
        const char* Name;
        std::function<float()> Read;
        float Value;
    };
    // These three adapters bring float, int and bool values into one table. They capture the
    // observable by reference, so Read gives the value at the moment of the call, after the
    // upgrades, and not the one from when the table was built.
    auto f = [](ObservableValue<float>& v) { return [&v] { return v.Value(); }; };
    auto i = [](ObservableValue<int>& v) { return [&v] { return static_cast<float>(v.Value()); }; };
    auto b = [](ObservableValue<bool>& v) { return [&v] { return v.Value() ? 1.0f : 0.0f; }; };
    struct Case {
        const char* Key;
        std::vector<Expect> Values;
    };
    // The rotating sword's speed is kept as a product, 2 × 1.25⁴ × 1.5, about 7.324, because a
    // rounded literal could fall outside the tolerance used below.
    const std::vector<Case> cases = {
        {"simple_sword",
         {{"unlocked", b(G::SimpleSwordUnlocked), 1},
          {"damage", f(G::SimpleAbilityDamage), 24},
          {"count", i(G::SimpleSwordCount), 11},
          {"duration", f(G::SimpleAbilityDuration), 0.5f},
          {"range", f(G::SimpleSwordRange), 5}}},
        {"rotate_sword",
         {{"unlocked", b(G::RotateSwordUnlocked), 1},
          {"damage", f(G::RotateSwordDamage), 17},
          {"count", i(G::RotateSwordCount), 5},
          {"speed", f(G::RotateSwordSpeed), 2 * std::pow(1.25f, 4.0f) * 1.5f},
          {"range", f(G::RotateSwordRange), 2}}},
        {"simple_bomb",
         {{"unlocked", b(G::BombUnlocked), 1},
          {"damage", f(G::BombDamage), 55},
          {"percent", f(G::BombPercent), 0.55f}}},
        {"simple_knife",
         {{"unlocked", b(G::SimpleKnifeUnlocked), 1},
          {"damage", f(G::SimpleKnifeDamage), 19},
          {"count", i(G::SimpleKnifeCount), 13},
          {"attack count", i(G::SimpleKnifeAttackCount), 3},
          {"duration", f(G::SimpleKnifeDuration), 0.5f}}},
        {"basket_ball",
         {{"unlocked", b(G::BasketBallUnlocked), 1},
          {"damage", f(G::BasketBallDamage), 17},
          {"count", i(G::BasketBallCount), 4},
          {"speed", f(G::BasketBallSpeed), 14.4f}}},
        {"simple_critical", {{"critical rate", f(G::CriticalRate), 0.8f}}},
        {"damage_rate", {{"damage rate", f(G::DamageRate), 2}}},
        {"simple_fly_count", {{"fly things", i(G::AdditionalFlyThingCount), 3}}},
        {"movement_speed_rate", {{"movement", f(G::MovementSpeedRate), 2.5f}}},
        {"simple_collectable_area", {{"area", f(G::CollectableArea), 4}}},
        {"simple_exp", {{"exp", f(G::AdditionalExpPercent), 0.25f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        Global::ResetData();
        ExpUpgradeItem& item = Item(c.Key);
        // After the reset an item stands at level 0, so MaxLevel calls finish it. Checking before
        // each call catches an item that reports itself finished too early.
        for (int level = 1; level <= item.MaxLevel(); ++level) {
            EXPECT_FALSE(item.UpgradeFinish());
            item.Upgrade();
        }
        EXPECT_TRUE(item.UpgradeFinish());
        EXPECT_EQ(item.Description(), "");
        // The tolerance allows for rounding that builds up when a float is raised in several
        // steps, such as the critical rate on its way to 0.8.
        for (const auto& e : c.Values) EXPECT_NEAR(e.Read(), e.Value, 1e-4f) << e.Name;

        // Past its maximum (no caller does this) the level rises but nothing changes.
        std::vector<float> before;
        for (const auto& e : c.Values) before.push_back(e.Read());
        item.Upgrade();
        EXPECT_EQ(item.CurrentLevel.Value(), item.MaxLevel() + 1);
        // Exact comparison, unlike the one above: a value nobody writes to has no rounding to
        // allow for.
        for (std::size_t k = 0; k < c.Values.size(); ++k) EXPECT_EQ(c.Values[k].Read(), before[k]) << c.Values[k].Name;
    }
}

TEST_F(ExpUpgradeSystemTest, DescriptionTellsTheLevelTheNextPickReaches) {
    struct Case {
        const char* Key;
        int Level;
        const char* Expected;
    };
    // Level is what the player owns and the text speaks of the level after it, so 0 gives the Lv1
    // text. At the maximum, 3, 5 or 10 here, there is no next level and the text is empty. Spaces
    // and line breaks are compared too.
    const std::vector<Case> cases = {
        {"simple_sword", 0, "剑Lv1:攻击身边的敌人"},
        {"simple_sword", 1, "剑Lv2:\n攻击力+3 数量+2"},
        {"rotate_sword", 3, "守卫剑 Lv4: \n速度+50%"},
        {"simple_bomb", 4, "炸弹 Lv5:\n掉落概率+5% 攻击力+5"},
        {"simple_bomb", 9, "炸弹 Lv10:\n掉落概率+10% 攻击力+5"},
        {"simple_knife", 0, "飞刀 Lv1:\n向最近的敌人发射一把飞刀"},
        {"simple_knife", 2, "飞刀 Lv3:\n间隔-0.1s 攻击力+2 数量+1"},
        {"simple_fly_count", 1, "飞射物 Lv2:\n额外增加 2 个飞射物"},
        {"damage_rate", 4, "伤害率 Lv5:\n增加 100% 额外伤害"},
        {"simple_exp", 5, ""},
        {"simple_collectable_area", 3, ""},
        {"basket_ball", 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Key << " at " << c.Level);
        Item(c.Key).CurrentLevel = c.Level;
        EXPECT_EQ(Item(c.Key).Description(), c.Expected);
    }
}

// Observers of the level run before the effect. The second upgrade shows them level 2 while the
// damage is still 3, and only after the call has returned does it read 6.
TEST_F(ExpUpgradeSystemTest, UpgradeAnnouncesTheLevelBeforeApplyingItsEffect) {
    ExpUpgradeItem& sword = Item("simple_sword");
    sword.Upgrade();
    std::vector<std::pair<int, float>> seen;
    // Registered after the first upgrade, so the list holds the second one alone.
    sword.CurrentLevel.Register([&](int level) { seen.emplace_back(level, Global::SimpleAbilityDamage.Value()); });
    sword.Upgrade();
    EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{2, 3.0f}}));
    EXPECT_EQ(Global::SimpleAbilityDamage.Value(), 6.0f);
}

TEST_F(ExpUpgradeSystemTest, AWeaponPairsFromLevelSevenWithItsPartnerOwned) {
    struct Case {
        const char* Key;
        int Level;
        bool PartnerOwned;
        bool AlreadyPaired;
        bool Pairable;
    };
    // Each condition is varied by itself: 6 against 7 gives the lowest level, a partner at level 0
    // blocks even a level 10 sword, and a set flag blocks a weapon that otherwise qualifies.
    const std::vector<Case> cases = {
        {"simple_sword", 6, true, false, false},   {"simple_sword", 7, true, false, true},
        {"simple_sword", 10, true, false, true},   {"simple_sword", 7, false, false, false},
        {"simple_sword", 10, false, false, false}, {"simple_sword", 10, true, true, false},
        {"rotate_sword", 7, true, false, true},    {"rotate_sword", 6, true, false, false},
        {"simple_bomb", 9, true, false, true},     {"basket_ball", 8, false, false, false},
        {"simple_knife", 7, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Key << " at " << c.Level << (c.PartnerOwned ? " with" : " without")
                                        << " partner" << (c.AlreadyPaired ? ", paired" : ""));
        Global::ResetData();
        auto& system = Upgrades();
        Item(c.Key).CurrentLevel = c.Level;
        // One level is enough for the partner to count as owned; it need not be finished.
        Item(system.Pairs.at(c.Key)).CurrentLevel = c.PartnerOwned ? 1 : 0;
        *system.PairedProperties.at(c.Key) = c.AlreadyPaired;
        EXPECT_EQ(system.CanPair(Item(c.Key)), c.Pairable);
    }
}

TEST_F(ExpUpgradeSystemTest, PassivesAndThePickupRangeNeverPair) {
    for (auto& item : Upgrades().Items()) item->CurrentLevel = item->MaxLevel();
    // Both are pushed past their maximum of 3 and 5 to a level where a weapon could pair, so the
    // refusal cannot come from a level that is too low.
    Item("simple_collectable_area").CurrentLevel = 10;
    Item("simple_critical").CurrentLevel = 10;
    EXPECT_FALSE(Upgrades().Pairs.count("simple_collectable_area"));
    EXPECT_FALSE(Upgrades().CanPair(Item("simple_collectable_area")));
    EXPECT_FALSE(Upgrades().CanPair(Item("simple_critical")));
}

TEST_F(ExpUpgradeSystemTest, PairingRaisesTheWeaponLevelByLevelAndTurnsItsGlobalFlagOn) {
    // Assigned 6 plus one upgrade makes 7, the first level that may pair, and one level of
    // simple_critical supplies the partner.
    Item("simple_sword").CurrentLevel = 6;
    Item("simple_sword").Upgrade();
    Item("simple_critical").Upgrade();
    std::vector<int> levels;
    Item("simple_sword").CurrentLevel.Register([&](int level) { levels.push_back(level); });
    bool flagSeen = false;
    Global::SuperSword.Register([&](bool on) { flagSeen = on; });

    ASSERT_TRUE(Upgrades().CanPair(Item("simple_sword")));
    Upgrades().Pair(Item("simple_sword"));
    // Pairing goes from 7 to the maximum one level at a time, so an observer hears 8, 9 and 10 and
    // not just the last.
    EXPECT_EQ(levels, (std::vector<int>{8, 9, 10}));
    EXPECT_TRUE(flagSeen);
    EXPECT_TRUE(Global::SuperSword.Value());
    // The flag that pairing turned on also rules out pairing the same weapon again.
    EXPECT_FALSE(Upgrades().CanPair(Item("simple_sword")));
    EXPECT_EQ(Upgrades().PairedProperties.at("simple_sword"), &Global::SuperSword);
}

TEST_F(ExpUpgradeSystemTest, AllFinishedIsRecomputedByEveryUpgradeAndOutlivesTheRunReset) {
    auto& items = Upgrades().Items();
    // Starts at 1 to leave out simple_sword, which the next line puts one level short, so that a
    // single upgrade completes the catalogue.
    for (std::size_t k = 1; k < items.size(); ++k) items[k]->CurrentLevel = items[k]->MaxLevel();
    Item("simple_sword").CurrentLevel = 9;
    EXPECT_FALSE(ExpUpgradeSystem::AllUnlockedFinish);
    Item("simple_sword").Upgrade();
    EXPECT_TRUE(ExpUpgradeSystem::AllUnlockedFinish);

    Global::ResetData();
    // The flag is not part of the run data: after the reset it still says finished although the
    // levels are back at the start, until the next upgrade of any item works it out anew.
    EXPECT_TRUE(ExpUpgradeSystem::AllUnlockedFinish);
    Item("basket_ball").Upgrade();
    EXPECT_FALSE(ExpUpgradeSystem::AllUnlockedFinish);
}

// Every "攻击力+n" (damage) and "数量+n" (count) a weapon's text promises is what its
// level gives.
TEST_F(ExpUpgradeSystemTest, EachLevelsTextTellsTheDamageAndCountItGives) {
    struct Weapon {
        const char* Key;
        ObservableValue<float>& Damage;
        // Null for a weapon without a count of its own; then only the damage is compared.
        ObservableValue<int>* Count;
    };
    const std::vector<Weapon> weapons = {
        {"simple_sword", Global::SimpleAbilityDamage, &Global::SimpleSwordCount},
        {"simple_knife", Global::SimpleKnifeDamage, &Global::SimpleKnifeCount},
        {"rotate_sword", Global::RotateSwordDamage, &Global::RotateSwordCount},
        {"basket_ball", Global::BasketBallDamage, &Global::BasketBallCount},
        {"simple_bomb", Global::BombDamage, nullptr},
    };
    // "攻击力+3" or "攻击力 + 1": the number after the label and its plus sign, or 0.
    auto promised = [](const std::string& text, const std::string& label) {
        // In "攻击力+3 数量+2" this finds 3 for the first label and 2 for the second, as stoi stops at
        // the space. A text without the label promises 0, so that level must leave the value
        // alone.
        std::size_t at = text.find(label);
        if (at == std::string::npos) return 0;
        at = text.find_first_not_of(' ', at + label.size());
        if (at == std::string::npos || text[at] != '+') return 0;
        return std::stoi(text.substr(at + 1));
    };
    for (const Weapon& w : weapons) {
        ExpUpgradeItem& item = Item(w.Key);
        while (!item.UpgradeFinish()) {
            SCOPED_TRACE(testing::Message() << w.Key << " level " << item.CurrentLevel.Value() + 1);
            // Read before the upgrade, because the text describes the coming level; afterwards it
            // would already speak of the one after that.
            std::string text = item.Description();
            float damage = w.Damage.Value();
            int count = w.Count ? w.Count->Value() : 0;
            item.Upgrade();
            EXPECT_FLOAT_EQ(w.Damage.Value() - damage, static_cast<float>(promised(text, "攻击力"))) << text;
            if (w.Count) {
                EXPECT_EQ(w.Count->Value() - count, promised(text, "数量")) << text;
            }
        }
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
