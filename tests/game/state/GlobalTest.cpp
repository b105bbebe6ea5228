/*
 * Follows the game's static values through their life: before start-up, loaded from the store,
 * written on change, reset for a run and found again after a restart. A typical case seeds the
 * store, calls StartGame, changes values and compares the result with the writes the fixture
 * recorded. The values are statics shared by all cases, so the fixture resets them around each
 * one. One table, RunValuesInResetOrder, serves the checks of initial values, reset order and
 * silent resets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "game/state/GameStateFixture.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelManager.h"
#include "progression/CoinUpgradeSystem.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/SaveSystem.h"

namespace Brackenholt::Testing {
namespace {

// One run value: its name, its value after ResetData, and a value a run could leave there.
struct RunValue {
    std::string Name;
    // The closures hide the value's type, so int, float and bool values can sit in one list.
    std::function<void()> Disturb;
    std::function<bool()> IsAtReset;
    std::function<void(std::function<void()>)> OnChange;
};

// T is deduced from the observable and from both values, so their types must agree exactly: a
// plain 0 for a float value would not compile. The closures keep a reference to the observable,
// which must therefore outlive them, as the statics do.
template <class T>
RunValue Track(const char* name, ObservableValue<T>& value, T resetValue, T runValue) {
    // Set silently, so that disturbing a value does not count as a change for subscribers.
    return RunValue{name, [&value, runValue] { value.SetSilently(runValue); },
                    [&value, resetValue] { return value.Value() == resetValue; },
                    [&value](std::function<void()> fn) { value.Register([fn](T) { fn(); }); }};
}

// Every value ResetData assigns, in the order it assigns them.
std::vector<RunValue> RunValuesInResetOrder(int maxHp) {
    using G = Global;
    // The position of an entry matters, because the reset test compares the order of notifications
    // with this list. The run value must differ from the reset value too; otherwise resetting
    // would change nothing and notify nobody. HP takes its reset value from the caller because it
    // follows the current maximum.
    return {
        Track("HP", G::HP, maxHp, 1),
        Track("Exp", G::Exp, 0, 7),
        Track("Level", G::Level, 1, 5),
        Track("CurrentSeconds", G::CurrentSeconds, 0.0f, 33.0f),
        Track("SimpleSwordUnlocked", G::SimpleSwordUnlocked, false, true),
        Track("SimpleAbilityDamage", G::SimpleAbilityDamage, 3.0f, 9.0f),
        Track("SimpleAbilityDuration", G::SimpleAbilityDuration, 1.5f, 0.5f),
        Track("SimpleSwordRange", G::SimpleSwordRange, 3.0f, 5.0f),
        Track("SimpleSwordCount", G::SimpleSwordCount, 3, 11),
        Track("BombPercent", G::BombPercent, 0.05f, 0.5f),
        Track("BombUnlocked", G::BombUnlocked, false, true),
        Track("BombDamage", G::BombDamage, 10.0f, 55.0f),
        Track("SimpleKnifeUnlocked", G::SimpleKnifeUnlocked, false, true),
        Track("SimpleKnifeDamage", G::SimpleKnifeDamage, 5.0f, 19.0f),
        Track("SimpleKnifeDuration", G::SimpleKnifeDuration, 1.0f, 0.5f),
        Track("SimpleKnifeCount", G::SimpleKnifeCount, 3, 13),
        Track("SimpleKnifeAttackCount", G::SimpleKnifeAttackCount, 1, 3),
        Track("RotateSwordUnlocked", G::RotateSwordUnlocked, false, true),
        Track("RotateSwordDamage", G::RotateSwordDamage, 5.0f, 17.0f),
        Track("RotateSwordCount", G::RotateSwordCount, 1, 5),
        Track("RotateSwordSpeed", G::RotateSwordSpeed, 2.0f, 7.0f),
        Track("RotateSwordRange", G::RotateSwordRange, 2.0f, 4.0f),
        Track("BasketBallUnlocked", G::BasketBallUnlocked, false, true),
        Track("BasketBallDamage", G::BasketBallDamage, 5.0f, 17.0f),
        Track("BasketBallCount", G::BasketBallCount, 1, 4),
        Track("BasketBallSpeed", G::BasketBallSpeed, 10.0f, 14.4f),
        Track("CriticalRate", G::CriticalRate, 0.05f, 0.8f),
        Track("DamageRate", G::DamageRate, 1.0f, 2.0f),
        Track("AdditionalFlyThingCount", G::AdditionalFlyThingCount, 0, 3),
        Track("MovementSpeedRate", G::MovementSpeedRate, 1.0f, 2.5f),
        Track("CollectableArea", G::CollectableArea, 1.0f, 4.0f),
        Track("AdditionalExpPercent", G::AdditionalExpPercent, 0.0f, 0.25f),
        Track("SuperKnife", G::SuperKnife, false, true),
        Track("SuperBomb", G::SuperBomb, false, true),
        Track("SuperRotateSword", G::SuperRotateSword, false, true),
        Track("SuperSword", G::SuperSword, false, true),
        Track("SuperBasketBall", G::SuperBasketBall, false, true),
        Track("EnemyCount", EnemyGenerator::EnemyCount, 0, 12),
    };
}

class GlobalTest : public GameStateFixture {};

TEST_F(GlobalTest, StaticsHoldTheirInitialValuesBeforeStartUp) {
    // Leaves changed values and a subscriber behind on purpose, so that the reset has something to
    // undo.
    Global::Coin = 99;
    Global::ExpPercent = 0.9f;
    Global::Exp.Register([](int) {});
    Global::ResetForTests();

    for (auto& value : RunValuesInResetOrder(3)) EXPECT_TRUE(value.IsAtReset()) << value.Name;
    EXPECT_EQ(Global::MaxHP.Value(), 3);
    EXPECT_EQ(Global::Coin.Value(), 0);
    EXPECT_EQ(Global::Difficulty.Value(), 0);
    // These two start lower than what start-up gives with an empty store, 0.4 and 0.1 in the next
    // case, so the check also tells the two stages apart.
    EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), 0.3f);
    EXPECT_FLOAT_EQ(Global::CoinPercent.Value(), 0.05f);
    EXPECT_EQ(Global::DesignWidth, 1920);
    EXPECT_EQ(Global::DesignHeight, 1080);
    EXPECT_EQ(Global::Exp.SubscriberCount(), 0u);
}

TEST_F(GlobalTest, StartUpLoadsThePersistedValuesAndWritesNothing) {
    struct Case {
        const char* Name;
        std::function<void(KeyValueStore&)> Fill;
        int Difficulty, MaxHP, Coin;
        float ExpPercent, CoinPercent;
    };
    // In the last row no stored value has the type that is read, and each one falls back to its
    // default. Nothing is converted: MaxHP stored as the text "7" still gives 3.
    const std::vector<Case> cases = {
        {"empty store", [](KeyValueStore&) {}, 0, 3, 0, 0.4f, 0.1f},
        {"MaxHP 5", [](KeyValueStore& s) { s.SetInt("MaxHP", 5); }, 0, 5, 0, 0.4f, 0.1f},
        {"every value stored",
         [](KeyValueStore& s) {
             s.SetInt("Difficulty", 2);
             s.SetInt("MaxHP", 6);
             s.SetInt("coin", 1234);
             s.SetFloat("ExpPercent", 0.5f);
             s.SetFloat("CoinPercent", 0.3f);
         },
         2, 6, 1234, 0.5f, 0.3f},
        {"values of the wrong type",
         [](KeyValueStore& s) {
             s.SetString("Difficulty", "2");
             s.SetString("MaxHP", "7");
             s.SetFloat("coin", 3.5f);
             s.SetInt("ExpPercent", 1);
             s.SetString("CoinPercent", "0.3");
         },
         0, 3, 0, 0.4f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Makes a new engine with the filled store before StartGame begins to record, so the
        // writes made by Fill are not counted.
        UseStore([&c] {
            auto store = std::make_unique<MemoryStore>();
            c.Fill(*store);
            return store;
        });
        StartGame();
        EXPECT_EQ(Global::Difficulty.Value(), c.Difficulty);
        EXPECT_EQ(Global::MaxHP.Value(), c.MaxHP);
        // HP is not stored itself; start-up fills it to the loaded maximum.
        EXPECT_EQ(Global::HP.Value(), c.MaxHP);
        EXPECT_EQ(Global::Coin.Value(), c.Coin);
        EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), c.ExpPercent);
        EXPECT_FLOAT_EQ(Global::CoinPercent.Value(), c.CoinPercent);
        // Loading assigns values that are saved whenever they change, and must not echo them back
        // to the store. The first write is read only when the check fails, so an empty list is
        // never accessed.
        EXPECT_TRUE(Writes().empty()) << Writes().front();
    }
}

TEST_F(GlobalTest, StartUpRunsItsStepsInOrder) {
    // Differs from the initial 3, so loading it is a change and calls the probe below.
    Store().SetInt("MaxHP", 5);
    auto* panels = GetEngine().AddService(std::make_unique<PanelManager>(GetEngine()));
    // Deliberately different from what start-up sets, so that finding 1920 by 1080 and a match of
    // 0 later proves the change.
    panels->SetReferenceResolution(800, 600, 1);
    Canvas* root = panels->Root().GetComponent<Canvas>();
    // The moment the stored maximum arrives shows what start-up has done before it.
    struct Seen {
        bool Called = false, RepeatModeOn = false, UiConfigured = false, RegistryUsed = false;
    } seen;
    ScopedSubscription probe = Global::MaxHP.Register([&](int value) {
        // Takes the picture only once, at the first arrival of 5. A subscriber on Level serves as
        // the sign that the registry is in use.
        if (value == 5 && !seen.Called)
            seen = Seen{true, Sound().RepeatMode, root->ReferenceResolution.x == 1920, Global::Level.SubscriberCount() > 0};
    });
    testing::internal::CaptureStdout();
    StartGame();
    std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(Sound().RepeatMode);
    EXPECT_EQ(Sound().RepeatWindow, 10);
    ASSERT_TRUE(seen.Called);
    EXPECT_TRUE(seen.RepeatModeOn);
    EXPECT_TRUE(seen.UiConfigured) << "the store is read after the UI is set up";
    EXPECT_FALSE(seen.RegistryUsed) << "the registry is created last";
    EXPECT_EQ(root->ReferenceResolution.x, 1920);
    EXPECT_EQ(root->ReferenceResolution.y, 1080);
    EXPECT_EQ(root->Match, 0.0f);
    // An exact match, so a second initialisation or any other output in between would fail.
    EXPECT_EQ(printed, "OnInit\n");

    // The systems initialised in registration order: the coin upgrades loaded their flags
    // through the save system before the achievements did.
    auto* save = Global::System<SaveSystem>();
    ASSERT_NE(save, nullptr);
    // Keys 0 to 14 are the 15 coin upgrades and keys 15 to 26 the 12 achievements. The border
    // between 14 and 15 is what shows the order.
    ASSERT_EQ(save->Keys().size(), 27u);
    EXPECT_EQ(save->Keys().front(), "coin_percent_lv1");
    EXPECT_EQ(save->Keys()[14], "max_hp9");
    EXPECT_EQ(save->Keys()[15], "achievement_first_3_minutes");
    EXPECT_EQ(save->Keys().back(), "achievement_first_all_upgrades_finished");
    EXPECT_EQ(Global::System<ExpUpgradeSystem>()->Items().size(), 11u);
    EXPECT_EQ(SystemRegistry::Main(), &Global::Instance());
}

TEST_F(GlobalTest, PersistedValuesAreWrittenTheMomentTheyChange) {
    StartGame();
    struct Case {
        const char* Name;
        std::function<void()> Change;
        std::vector<std::string> Written;
    };
    // The rows run one after another on the same state, so their order counts: Difficulty is
    // already 2 when "same value again" assigns it, and nothing may be written.
    const std::vector<Case> cases = {
        {"coin", [] { Global::Coin = Global::Coin.Value() + 1; }, {"coin=1"}},
        {"ExpPercent", [] { Global::ExpPercent = 0.5f; }, {"ExpPercent=0.5"}},
        {"CoinPercent", [] { Global::CoinPercent = 0.2f; }, {"CoinPercent=0.2"}},
        {"MaxHP", [] { Global::MaxHP = 4; }, {"MaxHP=4"}},
        {"Difficulty", [] { Global::Difficulty = 2; }, {"Difficulty=2"}},
        {"same value again", [] { Global::Difficulty = 2; }, {}},
        {"run values",
         [] {
             Global::HP = 1;
             Global::Exp = 3;
             Global::Level = 2;
             Global::CurrentSeconds = 12.5f;
             Global::SimpleSwordUnlocked = true;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Forgets the writes of the row before, so each comparison sees its own row alone.
        StartRecordingWrites();
        c.Change();
        EXPECT_EQ(Writes(), c.Written);
    }
}

TEST_F(GlobalTest, WithoutAStoreStartUpGivesDefaultsAndWritesAreSkipped) {
    // The factory returns null, which leaves the engine without any store.
    UseStore([] { return std::unique_ptr<KeyValueStore>(); });
    StartGame();
    EXPECT_EQ(Global::MaxHP.Value(), 3);
    EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), 0.4f);
    Global::Coin = 2000;
    Global::System<CoinUpgradeSystem>()->Items().front()->Upgrade();
    // The first upgrade costs 100 coins, and buying it has to work although nothing can be saved.
    EXPECT_EQ(Global::Coin.Value(), 1900);
    EXPECT_FALSE(HasStore());
}

TEST_F(GlobalTest, ResetDataAssignsEveryRunValueInOrderAndKeepsThePersistedOnes) {
    // The stored values all differ from the defaults, so a reset that went back to defaults could
    // not pass for one that keeps them.
    Store().SetInt("MaxHP", 4);
    Store().SetInt("coin", 250);
    Store().SetInt("Difficulty", 2);
    Store().SetFloat("ExpPercent", 0.6f);
    Store().SetFloat("CoinPercent", 0.3f);
    StartGame();
    auto* upgrades = Global::System<ExpUpgradeSystem>();
    // Holds a shared copy of the pointer. The old item stays alive after the reset, so a new item
    // cannot get the same address and the later comparison means something.
    auto oldSword = upgrades->Items().front();
    oldSword->Upgrade();

    // HP is expected at 4 here, the stored maximum.
    auto values = RunValuesInResetOrder(4);
    std::vector<std::string> notified;
    for (auto& value : values) {
        value.Disturb();
        value.OnChange([&notified, name = value.Name] { notified.push_back(name); });
    }
    StartRecordingWrites();
    Global::ResetData();

    std::vector<std::string> expected;
    for (auto& value : values) {
        expected.push_back(value.Name);
        EXPECT_TRUE(value.IsAtReset()) << value.Name;
    }
    // Compares the complete lists, so a value notified twice, left out or assigned in another
    // place fails.
    EXPECT_EQ(notified, expected);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Global::MaxHP.Value(), 4);
    EXPECT_EQ(Global::Coin.Value(), 250);
    EXPECT_EQ(Global::Difficulty.Value(), 2);
    EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), 0.6f);
    EXPECT_FLOAT_EQ(Global::CoinPercent.Value(), 0.3f);

    ASSERT_EQ(upgrades->Items().size(), 11u);
    EXPECT_NE(upgrades->Items().front(), oldSword);
    for (auto& item : upgrades->Items()) {
        EXPECT_EQ(item->CurrentLevel.Value(), 0) << item->Key();
        EXPECT_FALSE(item->Visible.Value()) << item->Key();
        // The lookup by key must lead to the rebuilt items as well; an index kept from before the
        // reset would still point at the old ones.
        EXPECT_EQ(upgrades->Find(item->Key()), item.get());
    }
}

// Right after start-up the values already stand where ResetData puts them, with HP at the default
// maximum of 3. Assigning an equal value must stay silent.
TEST_F(GlobalTest, ResetDataAtTheRunStartValuesNotifiesNobody) {
    StartGame();
    std::vector<std::string> notified;
    for (auto& value : RunValuesInResetOrder(3))
        value.OnChange([&notified, name = value.Name] { notified.push_back(name); });
    Global::ResetData();
    EXPECT_TRUE(notified.empty()) << notified.front();
    EXPECT_TRUE(Writes().empty());
}

TEST_F(GlobalTest, ResetDataTakesAMaxHpBoughtBetweenRuns) {
    StartGame();
    Global::HP = 1;
    Global::MaxHP = Global::MaxHP.Value() + 1;
    EXPECT_EQ(Writes(), std::vector<std::string>{"MaxHP=4"});
    // Buying a higher maximum does not heal: HP stays at 1 until the next reset fills it up to 4.
    EXPECT_EQ(Global::HP.Value(), 1);
    Global::ResetData();
    EXPECT_EQ(Global::HP.Value(), 4);
}

TEST_F(GlobalTest, ExperienceToLeaveALevelIsFiveTimesTheLevel) {
    const std::vector<std::pair<int, int>> cases = {{1, 5}, {2, 10}, {7, 35}, {50, 250}};
    for (auto [level, needed] : cases) {
        // No start-up is needed, since the formula depends on the level alone: at level 7 it gives
        // 35.
        Global::Level = level;
        EXPECT_EQ(Global::ExpToNextLevel(), needed) << "level " << level;
    }
}

TEST_F(GlobalTest, PersistedStateIsFoundAgainInTheStoreFileAfterARestart) {
    // The random seed and this object's address go into the name to keep test processes running
    // side by side out of each other's folder. Leftovers under the same name are removed before
    // use.
    auto dir = std::filesystem::temp_directory_path() /
               ("brackenholt-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    // The folder is captured by value because the fixture keeps the factory and calls it again in
    // Restart.
    UseStore([dir] { return std::make_unique<SqliteStore>(dir.string()); });
    StartGame();
    Global::Coin = 10;
    Global::Difficulty = 1;
    CoinUpgradeItem* expStep = nullptr;
    for (auto& item : Global::System<CoinUpgradeSystem>()->Items())
        if (item->Key() == "exp_percent") expStep = item.get();
    ASSERT_NE(expStep, nullptr);
    // Costs 5 of the 10 coins and raises ExpPercent from the default 0.4 to 0.5. Both results must
    // be found again after the restart.
    expStep->Upgrade();
    EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), 0.5f);

    // With a store factory set, Restart carries nothing over in memory, so the values below can
    // come only from the file.
    Restart();
    EXPECT_EQ(Global::Coin.Value(), 5);
    EXPECT_EQ(Global::Difficulty.Value(), 1);
    EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), 0.5f);
    EXPECT_FLOAT_EQ(Global::CoinPercent.Value(), 0.1f);
    // Checks the other items too: the one that was bought must come back finished, and no other
    // may.
    for (auto& item : Global::System<CoinUpgradeSystem>()->Items())
        EXPECT_EQ(item->UpgradeFinish, item->Key() == "exp_percent") << item->Key();

    // An empty factory switches back to a store in memory and destroys the old engine, which
    // releases the database file. This has to come before the folder is removed, since some
    // systems refuse to delete a file that is still open.
    UseStore({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Brackenholt::Testing
