/*
 * Follows the loop between the start screen and a run by tapping the real buttons, then checks the
 * active scene, open panels, time scale, run values and music together. Each test boots its own
 * host in the scene it leaves from, and steps a few frames after a tap so the scene change can
 * finish before anything is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/support/GameHost.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PanelManager.h"
#include "state/Global.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGameStartPanel.h"

namespace Brackenholt {
namespace {

TEST(RunFlow, StartButtonResetsTheRunAndLoadsTheGameScene) {
    GameHost host;
    host.Boot("GameStart");
    host.Step(2);
    auto* start = host.Services().Panels->Get<UIGameStartPanel>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(host.GetEngine().GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(host.Sounds().Music(), "Title");

    // Both values differ from a new run's, so the reset shows: level goes from 4 to 1 while coins
    // stay at 12.
    Global::Level = 4;  // left over from an earlier run
    Global::Coin = 12;
    host.Tap(start->BtnStartGame->Object());
    host.Step(3);
    EXPECT_EQ(host.GetWorld().ActiveSceneName(), "Game");
    EXPECT_EQ(host.Services().Panels->Get<UIGameStartPanel>(), nullptr);
    EXPECT_EQ(Global::Level.Value(), 1);
    EXPECT_EQ(Global::Coin.Value(), 12);  // coins carry over between runs
    EXPECT_EQ(host.PlayedCount("ButtonClick"), 1);
    // The run's music took over from the title's, once each, and is no sound's play.
    std::vector<std::string> tracks;
    // Stops and button sounds are filtered out; a track started twice would still lengthen the
    // list and fail the comparison.
    for (const SoundRecord& r : host.Sounds().Records())
        if (r.What == SoundRecord::Kind::MusicStarted) tracks.push_back(r.Name);
    EXPECT_EQ(tracks, (std::vector<std::string>{"Title", "Run"}));
    EXPECT_EQ(host.Sounds().Music(), "Run");
    EXPECT_EQ(host.PlayedCount("Run"), 0);
}

TEST(RunFlow, GameOverBackButtonReturnsToAFreshStartScreen) {
    GameHost host;
    host.Boot("Game");
    host.Step(2);
    auto* over = host.Services().Panels->Open<UIGameOverPanel>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(host.GetEngine().GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(host.PlayedCount("GamePass"), 0);
    EXPECT_EQ(host.Sounds().Music(), "") << "the run's music gives way to the hero's fall";
    // As the newest record, the stop also shows that no sound or track followed it.
    EXPECT_EQ(host.Sounds().Records().back().What, SoundRecord::Kind::MusicStopped);
    host.Step(1);
    // The tap lands while the time scale is 0, so the button has to work without game time
    // advancing.
    host.Tap(over->BtnBackToStart->Object());
    host.Step(4);
    EXPECT_EQ(host.GetWorld().ActiveSceneName(), "GameStart");
    EXPECT_EQ(host.GetEngine().GetTime().TimeScale(), 1.0f);
    EXPECT_NE(host.Services().Panels->Get<UIGameStartPanel>(), nullptr);
    EXPECT_EQ(host.Services().Panels->Get<UIGameOverPanel>(), nullptr);
    EXPECT_EQ(host.Sounds().Music(), "Title");
}

}  // namespace
}  // namespace Brackenholt
