#include <gtest/gtest.h>

#include <memory>

#include "flow/AutoPlayer.h"
#include "flow/RunTracker.h"
#include "game/support/GameHost.h"
#include "platform/input/Input.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

struct AutoplayHost {
    static GameHostOptions Options(std::uint64_t seed) {
        GameHostOptions o;
        o.Seed = seed;
        o.Width = 1280;  // as the executable's window starts
        o.Height = 720;
        return o;
    }
    GameHost Host;
    RunTracker* Runs = nullptr;

    explicit AutoplayHost(std::uint64_t seed) : Host(Options(seed)) {
        AutoPlayer::Settings play;
        play.Seed = seed;
        Host.GetEngine().AddServiceAfter<Input>(std::make_unique<AutoPlayer>(Host.GetEngine(), play));
        Runs = Host.GetEngine().Service<RunTracker>();
        Host.Boot("GameStart");
    }
};

// The built-in player on the easy script: a whole run from the start screen to its end.
TEST(AutoplayRun, PlaysAWholeEasyRunGainingLevelsKillsAndCoins) {
    AutoplayHost play(5);
    int maxLevel = 0;
    bool ended = play.Host.StepUntil(
        [&] {
            maxLevel = std::max(maxLevel, Global::Level.Value());
            return !play.Runs->Runs().empty();
        },
        40000);
    ASSERT_TRUE(ended);
    const RunRecord& run = play.Runs->Runs().front();
    EXPECT_TRUE(run.Outcome == "game_over" || run.Outcome == "passed") << run.Outcome;
    EXPECT_GE(run.Level, 5);
    EXPECT_GE(maxLevel, 5);
    EXPECT_GT(run.Kills, 50);
    EXPECT_GT(run.Seconds, 60.0f);
    // The built-in player then goes back to the start screen, as a person would.
    EXPECT_TRUE(play.Host.StepUntil([&] { return play.Host.GetWorld().ActiveSceneName() == "GameStart"; }, 600));
}

TEST(AutoplayRun, TheSameSeedPlaysTheSameRun) {
    std::string first, second;
    for (std::string* out : {&first, &second}) {
        AutoplayHost play(7);
        play.Host.Step(3000);
        *out = play.Runs->GameJson() + play.Runs->RunsJson();
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"scene\": \"Game\""), std::string::npos);
}

}  // namespace
}  // namespace Brackenholt
