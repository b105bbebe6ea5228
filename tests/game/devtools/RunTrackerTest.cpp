// The run report: the upgrades owned now and at each run's end, and what the run met on its
// way (mini-bosses seen and killed, chests opened and confirmed).
#include "devtools/RunTracker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "arena/EnemyMiniBoss.h"
#include "game/support/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PanelManager.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "ui/TreasureChestPanel.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {
namespace {

class RunTrackerTest : public ::testing::Test {
public:
    void SetUp() override {
        mHost.Boot("Game");
        mHost.Step(3);
        mRuns = mHost.GetEngine().Service<RunTracker>();
        ASSERT_NE(mRuns, nullptr);
        ASSERT_TRUE(mRuns->InRun());
    }
    ExpUpgradeSystem& Upgrades() {
        auto* system = Global::System<ExpUpgradeSystem>();
        if (!system) throw std::runtime_error("no upgrade system");
        return *system;
    }
    void Raise(const std::string& key, int levels) {
        for (int i = 0; i < levels; ++i) Upgrades().Find(key)->Upgrade();
    }
    GameObject& SpawnBoss(Vec2 at) { return mHost.SpawnTemplate("MiniBoss", at); }
    nlohmann::json Game() const { return nlohmann::json::parse(mRuns->GameJson()); }
    nlohmann::json Runs() const { return nlohmann::json::parse(mRuns->RunsJson()); }

    GameHost mHost;
    RunTracker* mRuns = nullptr;
};

TEST_F(RunTrackerTest, OwnedUpgradesAreListedInCatalogueOrderWithLevelAndPairingNowAndAtTheRunsEnd) {
    EXPECT_TRUE(Game()["upgrades"].empty());
    // Taken out of catalogue order on purpose: the knife comes before the ball in the catalogue.
    Raise("basket_ball", 3);
    Raise("movement_speed_rate", 1);
    Raise("simple_knife", 7);
    Upgrades().Pair(*Upgrades().Find("simple_knife"));
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"key": "simple_knife", "level": 10, "paired": true},
        {"key": "basket_ball", "level": 3, "paired": false},
        {"key": "movement_speed_rate", "level": 1, "paired": false}
    ])");
    EXPECT_EQ(Game()["upgrades"], expected);

    mHost.Services().Panels->Open<UIGameOverPanel>();
    ASSERT_EQ(mRuns->Runs().size(), 1u);
    EXPECT_EQ(Runs()[0]["upgrades"], expected);
    EXPECT_EQ(Runs()[0]["outcome"], "game_over");
    // What a run ended with stays as it was when the next one changes the upgrades.
    Raise("basket_ball", 1);
    EXPECT_EQ(Runs()[0]["upgrades"][1]["level"], 3);
    EXPECT_EQ(Game()["upgrades"][1]["level"], 4);
}

TEST_F(RunTrackerTest, ABossIsMetInViewAndKilledOnlyWhenItGoesWithoutHitPoints) {
    GameObject& far = SpawnBoss(Vec2{40, 0});
    mHost.Step(5);
    EXPECT_EQ(Game()["bosses_met"], 0) << "out of view";
    far.SetPosition(Vec3{3, 0, 0});
    mHost.Step(3);
    EXPECT_EQ(Game()["bosses_met"], 1);
    mHost.Step(10);
    EXPECT_EQ(Game()["bosses_met"], 1) << "one boss is met once";

    // Removed with hit points left (as a scene change does): met, not killed.
    far.Destroy();
    mHost.Step(2);
    EXPECT_EQ(Game()["bosses_killed"], 0);

    GameObject& near = SpawnBoss(Vec2{-3, 0});
    const ObjectHandle nearHandle = near.Handle();
    mHost.Step(3);
    near.GetComponent<EnemyMiniBoss>()->HP = 0;
    mHost.Step(2);
    EXPECT_EQ(nearHandle.GetEvenIfDestroyed(), nullptr) << "the boss goes by its own rule";
    EXPECT_EQ(Game()["bosses_met"], 2);
    EXPECT_EQ(Game()["bosses_killed"], 1);

    mHost.Services().Panels->Open<UIGameOverPanel>();
    ASSERT_EQ(mRuns->Runs().size(), 1u);
    EXPECT_EQ(Runs()[0]["bosses_met"], 2);
    EXPECT_EQ(Runs()[0]["bosses_killed"], 1);
}

TEST_F(RunTrackerTest, AChestCountsWhenItsPanelOpensAndAgainWhenItsButtonConfirmsIt) {
    auto* hud = mHost.Services().Panels->Get<UIGamePanel>();
    ASSERT_NE(hud, nullptr);
    hud->ExpUpgradePanel->Hide();  // a chest waits for the choice on screen
    UIGamePanel::OpenTreasurePanel.Trigger();
    mHost.Step(2);
    EXPECT_EQ(Game()["chests_opened"], 1);
    EXPECT_EQ(Game()["chests_confirmed"], 0) << "still on screen";
    mHost.Tap(hud->TreasureChestPanel->BtnSure->Object());
    ASSERT_TRUE(mHost.StepUntil([&] { return !hud->TreasureChestPanel->IsShown(); }, 10));
    mHost.Step();
    EXPECT_EQ(Game()["chests_opened"], 1);
    EXPECT_EQ(Game()["chests_confirmed"], 1);
}

// Scene names come from content and the command line; the report is written at exit, where
// text that is not JSON would stop the game.
TEST_F(RunTrackerTest, NamesWithQuotesControlCharactersOrBrokenUtf8StillMakeJson) {
    struct Case {
        std::string Name;
        std::string Written;
    };
    const std::vector<Case> cases = {
        {"Say \"hi\"\\", "Say \"hi\"\\"},
        {std::string("Bell\x07Tab\tLine\n", 14), std::string("Bell\x07Tab\tLine\n", 14)},
        {"Half \xE6\x97", "Half \xEF\xBF\xBD"},  // a cut character becomes one replacement character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        mHost.GetWorld().RegisterScene(c.Name, [](World&) {});
        mHost.GetWorld().LoadScene(c.Name);
        mHost.Step(1);
        nlohmann::json game = nlohmann::json::parse(mRuns->GameJson(), nullptr, false);
        ASSERT_FALSE(game.is_discarded()) << mRuns->GameJson();
        EXPECT_EQ(game["scene"], c.Written);
    }
}

}  // namespace
}  // namespace Brackenholt
