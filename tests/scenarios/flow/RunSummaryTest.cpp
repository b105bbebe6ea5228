// The end screens sum up the run that has just ended: time survived, level, kills and the
// coins earned since the run began.
#include <gtest/gtest.h>

#include <string>

#include "arena/Enemy.h"
#include "arena/Player.h"
#include "game/settings/OptionsHost.h"
#include "platform/content/ContentLoader.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePassPanel.h"

namespace Brackenholt::Testing {
namespace {

class RunSummaryTest : public OptionsTest {
protected:
    // A run begun from the start screen with coins in the bank; no weapon taken, so the
    // only enemies that die are those the case kills.
    void BeginRunWithCoins(int coins) {
        Launch();
        Global::Coin = coins;
        TapAndStep(Start().BtnStartGame->Object());
        ASSERT_NE(Panels().Get<UIGamePanel>(), nullptr);
        Panels().Get<UIGamePanel>()->ExpUpgradePanel->Hide();  // the weapon choice holds the run paused
        Clock().SetTimeScale(1);
    }
    void KillSlimes(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* slime = GetEngine().GetWorld().Instantiate(*FindTemplate(GetEngine(), "Slime"));
            slime->SetPosition(Vec3{Player::Default->Object().Position().XY() + Vec2{4.0f + i, 3}, 0});
            slime->SetActive(true);
        }
        Host().Step(2);
        for (Enemy* e : GetEngine().GetWorld().FindAll<Enemy>())
            if (!e->IsDestroyed() && e->Object().Name().find("Slime") != std::string::npos) e->Hurt(100, true, false);
        Host().Step(20);  // the hurt window ends, the slimes die
    }
};

TEST_F(RunSummaryTest, BothEndScreensShowTimeLevelKillsAndTheCoinsOfThisRunOnly) {
    for (bool passed : {false, true}) {
        SCOPED_TRACE(passed ? "pass" : "game over");
        BeginRunWithCoins(900);
        KillSlimes(3);
        Global::Coin = Global::Coin.Value() + 40;
        Global::CurrentSeconds = 125.4f;
        Text* summary = nullptr;
        if (passed) {
            Panels().Close<UIGamePanel>();  // as the pass test does before it opens the screen
            summary = Panels().Open<UIGamePassPanel>()->SummaryText.Get();
        } else {
            summary = Panels().Open<UIGameOverPanel>()->SummaryText.Get();
        }
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->GetText(), "存活时间:02:05    等级:1\n击杀:3    本局金币:40");
    }
}

TEST_F(RunSummaryTest, ANewRunCountsFromNothingAgain) {
    BeginRunWithCoins(0);
    KillSlimes(2);
    Global::Coin = Global::Coin.Value() + 15;
    UIGameOverPanel* over = Panels().Open<UIGameOverPanel>();
    Host().Step();
    TapAndStep(over->BtnBackToStart->Object());
    TapAndStep(Start().BtnStartGame->Object());
    Global::CurrentSeconds = 3.0f;
    EXPECT_EQ(Panels().Open<UIGameOverPanel>()->SummaryText->GetText(),
              "存活时间:00:03    等级:1\n击杀:0    本局金币:0");
}

}  // namespace
}  // namespace Brackenholt::Testing
