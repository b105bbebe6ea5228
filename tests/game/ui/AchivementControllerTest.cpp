#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/StartScreenHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementSystem.h"
#include "state/Global.h"
#include "ui/AchivementController.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt::Testing {
namespace {

// The toast lives in the HUD; here it is made from its own template on the UI root, as the
// HUD's copy would be, while the game sits on its start screen (achievements unlock in any scene).
class ToastTest : public StartScreenTest {
protected:
    void SetUp() override {
        Launch();
        mBaselineActions = Host().GetEngine().Scheduler().Count();
        mBaselineListeners = AchievementSystem::OnAchievementUnlocked.SubscriberCount();
        GameObject* proto = FindTemplate(Host().GetEngine(), "AchivementController");
        ASSERT_NE(proto, nullptr);
        mToast = Host().GetWorld().Instantiate(*proto, &Host().Services().Panels->Root());
        mController = mToast->GetComponent<AchivementController>();
    }

    GameObject& Card() { return mController->AchivementItem->Object(); }
    bool CardShown() { return Card().ActiveInHierarchy(); }
    float CardY() { return Card().GetComponent<RectTransform>()->AnchoredPosition.y; }
    std::string TitleText() { return mController->Title->GetText(); }

    /// Frames run until `done` holds (at most `max`; -1 when it never did).
    int FramesUntil(const std::function<bool()>& done, int max = 400) {
        for (int n = 0; n <= max; ++n) {
            if (done()) return n;
            Host().Step();
        }
        return -1;
    }
    /// Runs until the announcement caused by `unlock` is on screen.
    void UnlockAndWait(const std::function<void()>& unlock, const std::string& name) {
        unlock();
        ASSERT_GE(FramesUntil([&] { return TitleText().find(name) != std::string::npos; }, 20), 0) << name;
    }

    GameObject* mToast = nullptr;
    AchivementController* mController = nullptr;
    std::size_t mBaselineActions = 0;
    std::size_t mBaselineListeners = 0;
};

TEST_F(ToastTest, ShowsTheAchievementSlidesInRestsAndLeaves) {
    float rest = mController->RestPosition();
    EXPECT_FALSE(CardShown());
    EXPECT_GT(rest, AchivementController::HiddenPosition);

    UnlockAndWait([] { Global::CurrentSeconds = 180; }, "坚持三分钟");
    EXPECT_EQ(TitleText(), "<b>成就 坚持三分钟 达成!</b>");
    EXPECT_EQ(mController->Description->GetText(), "坚持 3 分钟\n奖励 1000 金币");
    ASSERT_TRUE(mController->Icon->GetSprite());
    EXPECT_EQ(mController->Icon->GetSprite()->Name, "achievement_time_icon");
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(CardY(), AchivementController::HiddenPosition);
    EXPECT_EQ(Host().PlayedCount("Achievement"), 1);

    // At 60 frames a second: 0.3 s up, 2 s at rest, 0.3 s down, then hidden (give or take
    // the frame or two that a step boundary costs).
    int risen = FramesUntil([&] { return CardY() == rest; });
    EXPECT_NEAR(risen, 18, 2);
    int leaving = FramesUntil([&] { return CardY() < rest; });
    EXPECT_NEAR(risen + leaving, 138, 2);
    int hidden = FramesUntil([&] { return !CardShown(); });
    EXPECT_NEAR(risen + leaving + hidden, 156, 2);
    EXPECT_EQ(CardY(), AchivementController::HiddenPosition);
    EXPECT_EQ(Host().GetEngine().Scheduler().Count(), mBaselineActions);
    EXPECT_EQ(Host().PlayedCount("Achievement"), 1);
}

TEST_F(ToastTest, TwoUnlocksOnOneFrameShowTheSecond) {
    UnlockAndWait([] { Global::Level = 50; }, "级");  // 30 and 50 in catalogue order
    EXPECT_EQ(TitleText(), "<b>成就 50 级 达成!</b>");
    EXPECT_EQ(mController->Description->GetText(), "第一次升级到 50 级\n奖励 1000 金币");
    EXPECT_EQ(mController->Icon->GetSprite()->Name, "achievement_level_icon");
    EXPECT_NEAR(FramesUntil([&] { return !CardShown(); }), 156, 2);
}

TEST_F(ToastTest, ALaterUnlockOverwritesTheCardAndTheFirstEndHidesIt) {
    UnlockAndWait([] { Global::CurrentSeconds = 180; }, "坚持三分钟");
    std::uint64_t firstShown = Host().Frame();
    Host().Step(60);
    UnlockAndWait([] { Global::SuperBomb = true; }, "合成后的炸弹");
    EXPECT_EQ(mController->Description->GetText(), "第一次解锁合成后的炸弹\n奖励 1000 金币");
    EXPECT_EQ(mController->Icon->GetSprite()->Name, "paired_bomb_icon");
    EXPECT_EQ(CardY(), AchivementController::HiddenPosition);
    EXPECT_EQ(Host().PlayedCount("Achievement"), 2);

    // The first sequence ends 2.6 s after the first unlock and hides the second card.
    ASSERT_GE(FramesUntil([&] { return !CardShown(); }), 0);
    EXPECT_NEAR(static_cast<double>(Host().Frame() - firstShown), 156, 2);
    EXPECT_EQ(TitleText(), "<b>成就 合成后的炸弹 达成!</b>");
    // The second one runs out on its own and leaves nothing running.
    EXPECT_GE(FramesUntil([&] { return Host().GetEngine().Scheduler().Count() == mBaselineActions; }), 0);
    EXPECT_FALSE(CardShown());
}

TEST_F(ToastTest, ARunThatEndsWhileACardShowsLeavesNothingBehind) {
    UnlockAndWait([] { Global::CurrentSeconds = 180; }, "坚持三分钟");
    Host().Step(5);
    // Game over: the run freezes behind its screen, the card with it.
    Host().GetEngine().GetTime().SetTimeScale(0);
    float frozen = CardY();
    Host().Step(30);
    EXPECT_EQ(CardY(), frozen);
    EXPECT_TRUE(CardShown());

    // The run scene unloads and the HUD goes with it.
    mToast->Destroy();
    Host().GetEngine().GetTime().SetTimeScale(1);
    Host().Step(2);
    EXPECT_EQ(Host().GetEngine().Scheduler().Count(), mBaselineActions);
    EXPECT_EQ(AchievementSystem::OnAchievementUnlocked.SubscriberCount(), mBaselineListeners);
    Global::Level = 30;
    Host().Step(20);
    EXPECT_TRUE(Global::System<AchievementSystem>()->Items()[4]->Unlocked);
    EXPECT_EQ(Host().PlayedCount("Achievement"), 1);
}

// The same through a whole run: the HUD's own toast, the hero's death, the back button.
TEST_F(StartScreenTest, AToastShowingWhenTheRunEndsGoesWithTheRunScene) {
    Launch();
    std::size_t listeners = AchievementSystem::OnAchievementUnlocked.SubscriberCount();
    Tap(StartPanel().BtnStartGame->Object());
    auto* hud = Host().Services().Panels->Get<UIGamePanel>();
    ASSERT_NE(hud, nullptr);
    AchivementController* toast = hud->AchivementController.Get();
    ASSERT_NE(toast, nullptr);
    ObjectHandle card = toast->AchivementItem->Object().Handle();

    Global::Level = 30;
    Host().Step(10);
    ASSERT_EQ(toast->Title->GetText(), "<b>成就 30 级 达成!</b>");
    EXPECT_TRUE(card.Get()->ActiveInHierarchy());
    auto* over = Host().Services().Panels->Open<UIGameOverPanel>();  // as the hero's death does
    Host().Step(5);
    Tap(over->BtnBackToStart->Object());

    ASSERT_NE(Host().Services().Panels->Get<UIGameStartPanel>(), nullptr);
    EXPECT_FALSE(card.IsAlive());
    EXPECT_TRUE(Host().GetWorld().FindAll<AchivementController>().empty());
    EXPECT_EQ(AchievementSystem::OnAchievementUnlocked.SubscriberCount(), listeners);
    int announced = Host().PlayedCount("Achievement");
    Global::Level = 50;
    Host().Step(20);
    EXPECT_TRUE(Global::System<AchievementSystem>()->Items()[5]->Unlocked);
    EXPECT_EQ(Host().PlayedCount("Achievement"), announced);
}

}  // namespace
}  // namespace Brackenholt::Testing
