#include <gtest/gtest.h>

#include "game/support/GameHost.h"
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

    Global::Level = 4;  // left over from an earlier run
    Global::Coin = 12;
    host.Tap(start->BtnStartGame->Object());
    host.Step(3);
    EXPECT_EQ(host.GetWorld().ActiveSceneName(), "Game");
    EXPECT_EQ(host.Services().Panels->Get<UIGameStartPanel>(), nullptr);
    EXPECT_EQ(Global::Level.Value(), 1);
    EXPECT_EQ(Global::Coin.Value(), 12);  // coins carry over between runs
    EXPECT_EQ(host.PlayedCount("ButtonClick"), 1);
}

TEST(RunFlow, GameOverBackButtonReturnsToAFreshStartScreen) {
    GameHost host;
    host.Boot("Game");
    host.Step(2);
    auto* over = host.Services().Panels->Open<UIGameOverPanel>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(host.GetEngine().GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(host.PlayedCount("GamePass"), 0);
    host.Step(1);
    host.Tap(over->BtnBackToStart->Object());
    host.Step(4);
    EXPECT_EQ(host.GetWorld().ActiveSceneName(), "GameStart");
    EXPECT_EQ(host.GetEngine().GetTime().TimeScale(), 1.0f);
    EXPECT_NE(host.Services().Panels->Get<UIGameStartPanel>(), nullptr);
    EXPECT_EQ(host.Services().Panels->Get<UIGameOverPanel>(), nullptr);
}

}  // namespace
}  // namespace Brackenholt
