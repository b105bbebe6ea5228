#include <gtest/gtest.h>

#include "game/ui/StartScreenHost.h"
#include "platform/audio/RecordingAudio.h"
#include "state/Global.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePassPanel.h"

namespace Brackenholt::Testing {
namespace {

// The end screens as the hero's death and the HUD's pass test open them, over a run; here
// the start scene stands in for the run.
class EndScreensTest : public StartScreenTest {
protected:
    void SetUp() override {
        Launch();
        Panels().Close<UIGameStartPanel>();
        Host().Step();
    }
    PanelManager& Panels() { return *Host().Services().Panels; }
    float TimeScale() { return Host().GetEngine().GetTime().TimeScale(); }
    /// The back button: a click, the start scene again with its screen, the run running.
    template <class TPanel>
    void BackToStart(TPanel& panel) {
        int clicks = Host().PlayedCount("ButtonClick");
        Tap(panel.BtnBackToStart->Object());
        EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks + 1);
        EXPECT_EQ(Panels().template Get<TPanel>(), nullptr);
        EXPECT_NE(Panels().Get<UIGameStartPanel>(), nullptr);
        EXPECT_EQ(TimeScale(), 1.0f);
    }
};

TEST_F(EndScreensTest, GameOverFreezesSilentlyAndItsButtonReturnsToTheStart) {
    Global::Coin = 345;
    std::size_t sounds = Host().Sounds().PlayedNames().size();
    auto* panel = Panels().Open<UIGameOverPanel>();
    ASSERT_NE(panel, nullptr);
    Host().Step(12);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Host().Sounds().PlayedNames().size(), sounds);
    BackToStart(*panel);
    EXPECT_EQ(Global::Coin.Value(), 345);
}

TEST_F(EndScreensTest, PassPlaysItsSoundOnceAndItsButtonReturnsToTheStart) {
    auto* panel = Panels().Open<UIGamePassPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Host().PlayedCount("GamePass"), 1);
    Host().Step(12);
    EXPECT_EQ(TimeScale(), 0.0f);
    BackToStart(*panel);
    EXPECT_EQ(Host().PlayedCount("GamePass"), 1);
}

// A scene load or any other close must not leave the next scene standing still.
TEST_F(EndScreensTest, EitherScreenLetsTimeRunAgainHoweverItCloses) {
    Panels().Open<UIGameOverPanel>();
    EXPECT_EQ(TimeScale(), 0.0f);
    Panels().Close<UIGameOverPanel>();
    EXPECT_EQ(TimeScale(), 1.0f);

    Panels().Open<UIGamePassPanel>();
    EXPECT_EQ(TimeScale(), 0.0f);
    Panels().Close<UIGamePassPanel>();
    EXPECT_EQ(TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Brackenholt::Testing
