// The report's feel section: a once-a-second series whose counts agree with the field, the
// seconds of level-ups, kills by minute, the time from view to touch, and the run's end.
#include "devtools/RunTracker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>

#include "arena/Enemy.h"
#include "arena/Player.h"
#include "game/support/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PanelManager.h"
#include "state/Global.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {
namespace {

class FeelRecorderTest : public ::testing::Test {
public:
    void SetUp() override {
        mRuns = mHost.GetEngine().Service<RunTracker>();
        ASSERT_NE(mRuns, nullptr);
        mRuns->RecordFeel(true);
        mHost.Boot("Game");
        mHost.Step(3);
        ASSERT_TRUE(TakeFirstOffer());
    }
    bool TakeFirstOffer() {
        mHost.Step(2);  // the offers are laid out a frame after the panel opens
        auto* hud = mHost.Services().Panels->Get<UIGamePanel>();
        if (!hud || !hud->ExpUpgradePanel->IsShown()) return false;
        for (const GameObject* offer : hud->ExpUpgradePanel->UpgradeRoot->Object().Children())
            if (offer->ActiveSelf()) {
                mHost.Tap(*offer);
                return mHost.StepUntil([&] { return !hud->ExpUpgradePanel->IsShown(); }, 10);
            }
        return false;
    }
    nlohmann::json Feel() const { return nlohmann::json::parse(mRuns->Feel().Json()); }
    Vec2 Hero() const {
        Vec3 p = Player::Default->Object().Position();
        return {p.x, p.y};
    }

    GameHost mHost;
    RunTracker* mRuns = nullptr;
};

TEST_F(FeelRecorderTest, ASecondBySecondSeriesAgreesWithTheFieldAndEndsWithTheRun) {
    // Two far beyond the view (a slime needs many seconds to come near), one in it.
    mHost.SpawnTemplate("Slime", Hero() + Vec2{60, 0});
    mHost.SpawnTemplate("Slime", Hero() + Vec2{-60, 0});
    mHost.SpawnTemplate("Slime", Hero() + Vec2{7, 4});
    mHost.Step(60 * 3);
    // One on the hero touches at once: it was never on screen before.
    const int hp = Global::HP.Value();
    mHost.SpawnTemplate("Slime", Hero());
    ASSERT_TRUE(mHost.StepUntil([&] { return Global::HP.Value() < hp; }, 30));
    Global::Exp = Global::ExpToNextLevel();
    ASSERT_TRUE(mHost.StepUntil([&] { return Global::Level.Value() == 2; }, 10));
    const float levelledAt = Global::CurrentSeconds.Value();
    ASSERT_TRUE(TakeFirstOffer());
    mHost.Step(60 * 2);
    const float endedAt = Global::CurrentSeconds.Value();
    mHost.Services().Panels->Open<UIGameOverPanel>();
    mHost.Step(60);  // the end screen stands still: nothing more is sampled

    nlohmann::json feel = Feel();
    ASSERT_EQ(feel.size(), 1u);
    const nlohmann::json& run = feel[0];
    const auto& second = run["second"];
    ASSERT_EQ(second.size(), static_cast<std::size_t>(endedAt) + 1);
    for (const char* key : {"enemies_alive", "enemies_in_view", "pickups_in_view", "level", "hp"})
        EXPECT_EQ(run[key].size(), second.size()) << key;
    for (std::size_t i = 0; i < second.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second[i], static_cast<int>(i));
        EXPECT_LE(run["enemies_in_view"][i], run["enemies_alive"][i]);
        EXPECT_LE(run["hp"][i], Global::MaxHP.Value());
    }
    // The two far slimes are alive and unseen through the first seconds.
    EXPECT_GE(run["enemies_alive"][1].get<int>(), run["enemies_in_view"][1].get<int>() + 2);
    EXPECT_GE(run["enemies_alive"][1].get<int>(), 3);
    EXPECT_EQ(run["level"].front(), 1);
    EXPECT_EQ(run["level"].back(), 2);
    ASSERT_EQ(run["level_ups"].size(), 1u);
    EXPECT_NEAR(run["level_ups"][0].get<double>(), levelledAt, 0.02);
    EXPECT_GE(run["touches"].get<int>(), 1);
    EXPECT_LE(run["min_seconds_view_to_touch"].get<double>(), 0.05);
    const std::vector<int> perMinute = run["kills_per_minute"];
    EXPECT_EQ(std::accumulate(perMinute.begin(), perMinute.end(), 0), mRuns->Runs().front().Kills);
    EXPECT_EQ(run["outcome"], "game_over");
    EXPECT_NEAR(run["end_second"].get<double>(), endedAt, 0.02);
}

TEST_F(FeelRecorderTest, AnEnemySeenLongBeforeItTouchesCountsItsTimeInView) {
    // A slime walks into the view from just beyond it, too tough for the weapon; the hero stands still.
    GameObject& slime = mHost.SpawnTemplate("Slime", Hero() + Vec2{11, 0});
    slime.GetComponent<Enemy>()->HP = 1e6f;
    const float placed = Global::CurrentSeconds.Value();
    const int hp = Global::HP.Value();
    ASSERT_TRUE(mHost.StepUntil([&] { return Global::HP.Value() < hp; }, 60 * 20));
    nlohmann::json run = Feel()[0];
    const double walked = Global::CurrentSeconds.Value() - placed;
    EXPECT_GT(run["min_seconds_view_to_touch"].get<double>(), 1.0);
    EXPECT_LT(run["min_seconds_view_to_touch"].get<double>(), walked);
    EXPECT_EQ(run["outcome"], nullptr);
    EXPECT_EQ(run["end_second"], nullptr);
}

// Without a report to show it the field is not read: the run is tracked, its feel is not.
TEST(FeelRecorderOff, ARunWithoutAReportKeepsNoFeelSeries) {
    GameHost host;
    auto* runs = host.GetEngine().Service<RunTracker>();
    ASSERT_NE(runs, nullptr);
    EXPECT_FALSE(runs->RecordsFeel());
    host.Boot("Game");
    host.Step(60 * 2);
    EXPECT_TRUE(runs->InRun());
    EXPECT_TRUE(runs->Feel().Runs().empty());
    EXPECT_EQ(nlohmann::json::parse(runs->Feel().Json()), nlohmann::json::array());
}

}  // namespace
}  // namespace Brackenholt
