/*
 * Plays the whole game headless to check what leaving it does to a run, when the screen is kept
 * awake, which events ask for vibration and whether the HUD keeps to the safe area. The cases
 * launch a scene, script input or change the global state, step frames so that the game reacts,
 * and then read panels and services. Each launch destroys the engine before it, so panels and
 * services must be looked up again afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/Player.h"
#include "game/settings/OptionsHost.h"
#include "platform/app/RestHint.h"
#include "platform/app/ScreenWake.h"
#include "platform/content/ContentLoader.h"
#include "platform/input/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiSystem.h"
#include "ui/UIGameOverPanel.h"

namespace Brackenholt::Testing {
namespace {

class LeavingTest : public OptionsTest {
protected:
    void Leave() {
        InputEvent left;
        left.Kind = InputEvent::Type::Left;
        // Scripted at the count of frames already run, so the single step after it delivers the
        // event.
        Host().Script().At(GetEngine().FramesRun(), left);
        Host().Step();
    }
    // Lengths of the pulses asked for so far, in the order requested; the vibration case relies on
    // that order to tell the first hurt from the final fall.
    std::vector<int> Pulses() {
        std::vector<int> out;
        for (const Haptics::Pulse& p : GetEngine().Service<Haptics>()->Requested()) out.push_back(p.Milliseconds);
        return out;
    }
    // Needs a launched run, since Player::Default is dereferenced. The copy is placed before it is
    // switched on, so contact with the hero follows within a few frames.
    void SpawnEnemyOnTheHero() {
        GameObject* copy = GetEngine().GetWorld().Instantiate(*FindTemplate(GetEngine(), "Slime"));
        copy->SetPosition(Player::Default->Object().Position());
        copy->SetActive(true);
    }
};

TEST_F(LeavingTest, LeavingPausesARunWhichGoesOnOnlyByThePlayersChoice) {
    LaunchRun();
    Host().Step(30);
    Leave();
    UIPausePanel* pause = Panels().Get<UIPausePanel>();
    ASSERT_NE(pause, nullptr) << "leaving opens the pause overlay";
    EXPECT_EQ(Clock().TimeScale(), 0);
    // Exact equality is fair below: at time scale 0 nothing is added to the run's clock, however
    // many frames pass.
    const float seconds = Global::CurrentSeconds.Value();
    // Coming back (the window's focus, the page shown again) is no choice of the player's.
    Host().Step(300);
    ASSERT_NE(Panels().Get<UIPausePanel>(), nullptr);
    EXPECT_EQ(Global::CurrentSeconds.Value(), seconds);
    Leave();
    EXPECT_EQ(Panels().Get<UIPausePanel>(), pause) << "a second leave opens no second overlay";

    TapAndStep(pause->BtnResume->Object());
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr);
    EXPECT_EQ(Clock().TimeScale(), 1);
    Host().Step(30);
    EXPECT_GT(Global::CurrentSeconds.Value(), seconds);
}

TEST_F(LeavingTest, AScreenThatAlreadyHoldsTheRunStillIsLeftAsItIs) {
    LaunchRun();
    // Adding the full requirement to what is already held reaches the next level from any starting
    // amount: with 3 held and 5 needed it becomes 8.
    Global::Exp = Global::Exp.Value() + Global::ExpToNextLevel();
    Host().Step(2);
    ASSERT_TRUE(Hud().ExpUpgradePanel->IsShown());
    Leave();
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr) << "over the level-up choice";
    TapAndStep(*Cards().front());
    // Taking the card must set time going again, which shows that the ignored leave put no hold of
    // its own on the run.
    EXPECT_EQ(Clock().TimeScale(), 1);

    Panels().Open<UIGameOverPanel>();
    Host().Step(2);
    Leave();
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr) << "over the game-over screen";

    Launch();
    Leave();
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr) << "on the start screen";
}

TEST_F(LeavingTest, TheStartScreenIsAtRestAndARunIsNot) {
    Launch();
    // Looks the service up on every call, so the answer is the current one after the scene has
    // changed.
    const auto atRest = [this] { return GetEngine().Service<RestHint>()->AtRest(); };
    EXPECT_TRUE(atRest());
    TapAndStep(Start().BtnStartGame->Object());
    EXPECT_FALSE(atRest()) << "the run scene";
}

TEST_F(LeavingTest, TheScreenIsKeptAwakeWhileARunGoesOnOnly) {
    Launch();
    ScreenWake& wake = *GetEngine().Service<ScreenWake>();
    EXPECT_FALSE(wake.Held()) << "on the start screen";
    LaunchRun();
    // LaunchRun replaced the engine, so `wake` now refers to a destroyed service and must not be
    // used from here on.
    ScreenWake& running = *GetEngine().Service<ScreenWake>();
    EXPECT_TRUE(running.Held());
    Leave();
    EXPECT_FALSE(running.Held()) << "paused";
    TapAndStep(Panels().Get<UIPausePanel>()->BtnResume->Object());
    EXPECT_TRUE(running.Held());
    Panels().Open<UIGameOverPanel>();
    Host().Step(2);
    EXPECT_FALSE(running.Held()) << "the run has ended";
}

// Headless, nothing can vibrate, so the setting is off until the player turns it on.
TEST_F(LeavingTest, HitsAreFeltWhenVibrationIsOnAShortPulseForAHurtLongerForAFallAndAChest) {
    LaunchRun();
    EXPECT_FALSE(Options().VibrationOn()) << "nothing here can vibrate";
    SpawnEnemyOnTheHero();
    ASSERT_TRUE(Host().StepUntil([] { return Global::HP.Value() < Global::MaxHP.Value(); }, 120));
    EXPECT_EQ(Pulses(), std::vector<int>{}) << "off: nothing asked of the device";

    Options().SetVibration(true);
    // The fallback -1 tells a value never stored apart from a stored 0 or 1.
    EXPECT_EQ(GetEngine().Service<KeyValueStore>()->GetInt(GameSettings::VibrationKey, -1), 1);
    // The hero is already hurt, so the next hit is measured from here and not from MaxHP.
    const int hp = Global::HP.Value();
    SpawnEnemyOnTheHero();
    ASSERT_TRUE(Host().StepUntil([hp] { return Global::HP.Value() < hp; }, 120));
    UIGamePanel::OpenTreasurePanel.Trigger();
    Host().Step(2);
    ASSERT_TRUE(Hud().TreasureChestPanel->IsShown());
    TapAndStep(Hud().TreasureChestPanel->BtnSure->Object());
    // With one point left, the next hit ends the run and brings the fall's pulse.
    Global::HP = 1;
    SpawnEnemyOnTheHero();
    ASSERT_TRUE(Host().StepUntil([this] { return Panels().Get<UIGameOverPanel>() != nullptr; }, 120));
    // Enemies of the waves may hurt the hero meanwhile: every hurt is the first pulse's length.
    const std::vector<int> felt = Pulses();
    ASSERT_GE(felt.size(), 3u);
    // Vibration was turned on just before a hurt, so the first pulse is a hurt; stepping stops
    // once the game-over panel is there, so the last is the fall.
    const int hurt = felt.front(), fall = felt.back();
    EXPECT_GT(fall, hurt) << "a fall is felt longer than a hurt";
    int chests = 0;
    for (int pulse : felt) {
        // What is neither a hurt nor the fall must be the chest. Were the pulses 20, 20, 40 and
        // 90, hurt would be 20, fall 90, and the 40 alone would be counted.
        if (pulse == hurt || pulse == fall) continue;
        EXPECT_GT(pulse, hurt) << "a chest is felt longer than a hurt";
        ++chests;
    }
    EXPECT_EQ(chests, 1);
}

TEST_F(LeavingTest, TheVibrationRowShowsAndStoresTheChoice) {
    Launch();
    // The settings button is added to the start panel while the game runs, so it is found by its
    // template name and not through a member.
    TapAndStep(Added(Start(), OptionsService::SettingsButtonTemplate));
    UISettingsPanel* panel = Panels().Get<UISettingsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->VibrationValue->GetText(), UISettingsPanel::OffText);
    TapAndStep(panel->BtnVibration->Object());
    EXPECT_EQ(panel->VibrationValue->GetText(), UISettingsPanel::OnText);
    EXPECT_TRUE(Options().VibrationOn());
    EXPECT_EQ(GetEngine().Service<KeyValueStore>()->GetInt(GameSettings::VibrationKey, -1), 1);
    TapAndStep(panel->BtnVibration->Object());
    EXPECT_EQ(GetEngine().Service<KeyValueStore>()->GetInt(GameSettings::VibrationKey, -1), 0);
}

// A phone in landscape with a notch on the left and the home bar below.
TEST_F(LeavingTest, TheHudAndThePauseButtonStayInsideTheSafeArea) {
    LaunchRun();
    UiSystem& ui = *Host().Services().Ui;
    const ScreenInsets insets{132, 0, 96, 63};
    ui.SetSafeAreaSource([insets] { return insets; });
    Host().Step(2);
    const Vec2 screen = ui.ScreenSize();
    int checked = 0;
    bool pauseButtonSeen = false;
    for (const UiNode& node : ui.ScreenNodes()) {
        // Nodes whose object is gone or that cover no area have no edges to judge.
        if (!node.Handle.Get() || node.Bounds.w <= 0 || node.Bounds.h <= 0) continue;
        // Bounds times scale gives the units of the screen size and the insets: x 100 and width 50
        // at scale 2 span 200 to 300. The y axis points up, so y itself is the bottom edge. Half a
        // unit is allowed for rounding.
        const float left = node.Bounds.x * node.Scale, right = (node.Bounds.x + node.Bounds.w) * node.Scale;
        const float bottom = node.Bounds.y * node.Scale, top = (node.Bounds.y + node.Bounds.h) * node.Scale;
        SCOPED_TRACE(node.Object->Name());
        EXPECT_GE(left, insets.Left - 0.5f);
        EXPECT_LE(right, screen.x - insets.Right + 0.5f);
        EXPECT_GE(bottom, insets.Bottom - 0.5f);
        EXPECT_LE(top, screen.y - insets.Top + 0.5f);
        pauseButtonSeen = pauseButtonSeen || node.Object->Name() == OptionsService::PauseButtonTemplate;
        ++checked;
    }
    // Without these two checks the case would pass even if the loop had skipped every node or the
    // pause button were absent.
    EXPECT_GT(checked, 5);
    EXPECT_TRUE(pauseButtonSeen);
}

}  // namespace
}  // namespace Brackenholt::Testing
