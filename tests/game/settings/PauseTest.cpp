/*
 * Drives a real run with scripted keys and taps and checks that a pause stops it and a resume lets
 * it go on from the same point. The cases launch through the OptionsTest base, send input, step
 * frames, then read the pause panel, the clock's time scale and the world's frozen flag. Time
 * scale and freeze are checked apart because a level-up choice stops the clock without freezing
 * the scene. The first case also compares snapshots of the run's motion, taken on both sides of a
 * long pause.
 */
#include <gtest/gtest.h>

#include <vector>

#include "abilities/RotateSword.h"
#include "arena/CameraController.h"
#include "arena/Enemy.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/Player.h"
#include "devtools/RunTracker.h"
#include "game/settings/OptionsHost.h"
#include "pickups/Exp.h"
#include "platform/content/ContentLoader.h"
#include "ui/UIGameOverPanel.h"

namespace Brackenholt::Testing {
namespace {

// Everything of the run that moves per frame, whatever the time scale.
struct RunPicture {
    float RingRotation = 0;
    int BossWarningFrames = 0;
    int ShakeFramesLeft = 0;
    int PickupFlightFrames = 0;
    Vec3 Pickup;
    Vec3 Hero;
    std::vector<Vec3> Enemies;
    float Seconds = 0;
    // Compares member by member, with the enemy list by length and order, so an enemy that
    // appears, vanishes or moves during the pause makes two pictures unequal.
    bool operator==(const RunPicture&) const = default;
};

class PauseTest : public OptionsTest {
protected:
    // Needs a launched run, since the offset is taken from Player::Default. The position is set
    // before activation, so the copy of an inactive template wakes up where it belongs, at depth
    // 0.
    GameObject& Spawn(const char* templateName, Vec2 offsetFromHero) {
        GameObject* copy = GetEngine().GetWorld().Instantiate(*FindTemplate(GetEngine(), templateName));
        copy->SetPosition(Vec3{Player::Default->Object().Position().XY() + offsetFromHero, 0});
        copy->SetActive(true);
        return *copy;
    }
    // The guard ring turning, the boss blinking its warning, the camera shaking, a pickup
    // flying to the hero: each of them counts frames rather than scaled time.
    void SetTheRunInMotion() {
        mBoss = Spawn("MiniBoss", {14, 0}).GetComponent<EnemyMiniBoss>();
        mPickup = Spawn("Exp", {6, 3}).GetComponent<Exp>();
        mPickup->SetFlyingToPlayer(true);
        // Thirty frames bring the boss to its Warning state. The shake starts only after them, so
        // that its countdown is still running when the pause comes.
        Host().Step(30);
        // A failed ASSERT leaves this helper only; the calling test would carry on.
        ASSERT_EQ(mBoss->FSM.CurrentStateId(), EnemyMiniBoss::States::Warning);
        CameraController::Shake();
        Host().Step(2);
    }
    // Call it after SetTheRunInMotion, which sets mBoss and mPickup. Ring and camera are looked up
    // afresh each time, and their numbers stay 0 when there is none.
    RunPicture Picture() {
        RunPicture p;
        World& world = GetEngine().GetWorld();
        if (RotateSword* ring = world.FindFirst<RotateSword>()) p.RingRotation = ring->Object().LocalRotation();
        p.BossWarningFrames = mBoss->FSM.FrameCountOfCurrentState();
        if (CameraController* camera = world.FindFirst<CameraController>())
            p.ShakeFramesLeft = camera->ShakeFramesLeft();
        p.PickupFlightFrames = mPickup->FlyingToPlayerFrameCount();
        p.Pickup = mPickup->Object().Position();
        p.Hero = Player::Default->Object().Position();
        for (Enemy* e : world.FindAll<Enemy>()) p.Enemies.push_back(e->Object().Position());
        p.Seconds = Global::CurrentSeconds.Value();
        return p;
    }

    // Not owned: both pointers lead to components of objects spawned into the world, and are null
    // until SetTheRunInMotion has run.
    EnemyMiniBoss* mBoss = nullptr;
    Exp* mPickup = nullptr;
};

TEST_F(PauseTest, TheRunStandsStillWhilePausedAndGoesOnWhenResumed) {
    LaunchRun(1);  // the guard ring
    // Without a ring both pictures would hold a rotation of 0, and the standstill check would say
    // nothing about it.
    ASSERT_NE(GetEngine().GetWorld().FindFirst<RotateSword>(), nullptr);
    SetTheRunInMotion();
    // Steered, so that the hero moves too.
    Host()
        .Script()
        .PointerDown(GetEngine().FramesRun(), {900, 700})
        .PointerMove(GetEngine().FramesRun() + 1, {1100, 700});
    // The script's events are tied to absolute frame numbers, so they happen only as frames are
    // stepped: a press at x 900, then a move to x 1100 one frame later, a drag of 200 to the
    // right.
    Host().Step(5);

    KeyAndStep(Key::Escape, 1);
    ASSERT_NE(Panels().Get<UIPausePanel>(), nullptr);
    EXPECT_EQ(Clock().TimeScale(), 0);
    EXPECT_TRUE(GetEngine().GetWorld().SceneFrozen());
    RunPicture paused = Picture();
    // Both counters must be in mid-count here. A shake that had already run out would also look
    // unchanged after the wait.
    EXPECT_GT(paused.ShakeFramesLeft, 0);
    EXPECT_GT(paused.BossWarningFrames, 0);
    // Far longer than a shake lasts, so a countdown that still ran would have visibly changed.
    Host().Step(90);
    EXPECT_EQ(Picture(), paused);
    EXPECT_EQ(GetEngine().Service<RunTracker>()->Runs().size(), 0u);

    KeyAndStep(Key::Escape, 1);
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr);
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_FALSE(GetEngine().GetWorld().SceneFrozen());
    Host().Step(5);
    RunPicture resumed = Picture();
    // The angle is only checked for change, because a turning angle can wrap round. The others
    // have a direction: warning, flight and seconds count up, the shake counts down.
    EXPECT_NE(resumed.RingRotation, paused.RingRotation);
    EXPECT_GT(resumed.BossWarningFrames, paused.BossWarningFrames);
    EXPECT_LT(resumed.ShakeFramesLeft, paused.ShakeFramesLeft);
    EXPECT_GT(resumed.PickupFlightFrames, paused.PickupFlightFrames);
    EXPECT_GT(resumed.Seconds, paused.Seconds);
}

// Two standstills overlap here. Closing the pause has to give back the time scale it found, which
// is 0, instead of setting 1, while the scene freeze belongs to the pause and must go with it.
TEST_F(PauseTest, OpenedOverALevelUpChoiceItGivesBackTheChoicesStandstill) {
    LaunchRun();
    // Adds exactly what the current level asks for, five times the level: at level 1 that is 5,
    // enough to bring up the choice.
    Global::Exp = Global::Exp.Value() + Global::ExpToNextLevel();
    Host().Step();
    ASSERT_TRUE(Hud().ExpUpgradePanel->IsShown());
    ASSERT_EQ(Clock().TimeScale(), 0);

    KeyAndStep(Key::Escape);  // the button itself is hidden under the choice
    UIPausePanel* pause = Panels().Get<UIPausePanel>();
    ASSERT_NE(pause, nullptr);
    TapAndStep(pause->BtnResume->Object());
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr);
    EXPECT_EQ(Clock().TimeScale(), 0) << "the choice is still to be made";
    EXPECT_TRUE(Hud().ExpUpgradePanel->IsShown());
    EXPECT_FALSE(GetEngine().GetWorld().SceneFrozen());

    // The choice's own pause ends with the choice, as before.
    TapAndStep(*Cards().front());
    EXPECT_EQ(Clock().TimeScale(), 1);
}

TEST_F(PauseTest, ThePauseButtonIsHiddenWhileAScreenHoldsTheRunStill) {
    LaunchRun();
    GameObject& button = Added(Hud(), OptionsService::PauseButtonTemplate);
    ASSERT_TRUE(button.ActiveSelf()) << "shown while the run goes on";

    Global::Exp = Global::Exp.Value() + Global::ExpToNextLevel();
    Host().Step(2);
    ASSERT_TRUE(Hud().ExpUpgradePanel->IsShown());
    EXPECT_FALSE(button.ActiveSelf()) << "under the level-up choice";
    TapAndStep(*Cards().front());
    EXPECT_TRUE(button.ActiveSelf()) << "back once the choice is made";

    // Raises the chest panel through its event, so no treasure has to be collected in the arena.
    UIGamePanel::OpenTreasurePanel.Trigger();
    Host().Step(2);
    ASSERT_TRUE(Hud().TreasureChestPanel->IsShown());
    EXPECT_FALSE(button.ActiveSelf()) << "under the chest";
    TapAndStep(Hud().TreasureChestPanel->BtnSure->Object());
    EXPECT_TRUE(button.ActiveSelf());

    KeyAndStep(Key::Escape);
    ASSERT_NE(Panels().Get<UIPausePanel>(), nullptr);
    EXPECT_FALSE(button.ActiveSelf()) << "under the pause overlay";
    KeyAndStep(Key::Escape);
    EXPECT_TRUE(button.ActiveSelf());

    // Comes last because this screen is not closed again in this case.
    Panels().Open<UIGameOverPanel>();
    Host().Step(2);
    EXPECT_FALSE(button.ActiveSelf()) << "under the game-over screen";
}

TEST_F(PauseTest, TheBackKeysOpenAndCloseItAndBOnlyCloses) {
    struct Row {
        Key Opener;
        Key Closer;
    };
    const Row rows[] = {
        {Key::Escape, Key::Escape},
        {Key::Back, Key::Back},
        {Key::PadStart, Key::PadB},
    };
    LaunchRun();
    // Tried with nothing open, as a counterpart to the last row, where the same key must close the
    // pause.
    KeyAndStep(Key::PadB);
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr) << "B goes back; it does not pause";
    for (const Row& row : rows) {
        SCOPED_TRACE(KeyName(row.Opener));
        KeyAndStep(row.Opener);
        ASSERT_NE(Panels().Get<UIPausePanel>(), nullptr);
        KeyAndStep(row.Closer);
        EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr);
        EXPECT_EQ(Clock().TimeScale(), 1);
    }
    // Settings opened from the pause close first, then the pause.
    KeyAndStep(Key::Escape);
    TapAndStep(Panels().Get<UIPausePanel>()->BtnSettings->Object());
    ASSERT_NE(Panels().Get<UISettingsPanel>(), nullptr);
    KeyAndStep(Key::Escape);
    EXPECT_EQ(Panels().Get<UISettingsPanel>(), nullptr);
    EXPECT_NE(Panels().Get<UIPausePanel>(), nullptr);
    // The pause underneath still holds the clock, so closing the settings alone must not restart
    // it.
    EXPECT_EQ(Clock().TimeScale(), 0);
    KeyAndStep(Key::Escape);
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr);
}

TEST_F(PauseTest, NothingToPauseOnTheStartScreenOrOnceTheRunHasEnded) {
    Launch();
    KeyAndStep(Key::Escape);
    // Comparing the whole list of open panels catches any other panel that Escape might open, not
    // just the pause.
    EXPECT_EQ(Panels().OpenPanelNames(), std::vector<std::string>{"UIGameStartPanel"});

    LaunchRun();
    Panels().Open<UIGameOverPanel>();
    KeyAndStep(Key::Escape);
    EXPECT_EQ(Panels().Get<UIPausePanel>(), nullptr);
    EXPECT_FALSE(GetEngine().GetWorld().SceneFrozen());
}

TEST_F(PauseTest, BackToTheStartScreenLeavesTheRunAsTheGameOverButtonDoes) {
    LaunchRun();
    // Lets the run clock move on first, so that the zero found at the end of the case shows a real
    // reset.
    Host().Step(60);
    KeyAndStep(Key::Escape);
    TapAndStep(Panels().Get<UIPausePanel>()->BtnBackToStart->Object());
    EXPECT_EQ(GetEngine().GetWorld().ActiveSceneName(), "GameStart");
    EXPECT_EQ(Panels().OpenPanelNames(), std::vector<std::string>{"UIGameStartPanel"});
    // Both holds of the pause must be released on the way out, or the start screen would inherit
    // the standstill.
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_FALSE(GetEngine().GetWorld().SceneFrozen());
    EXPECT_TRUE(GetEngine().Service<RunTracker>()->Runs().empty()) << "no run is recorded as passed";

    // The next run starts as any run does: on its weapon choice, the clock from zero.
    TapAndStep(Start().BtnStartGame->Object());
    ASSERT_NE(Panels().Get<UIGamePanel>(), nullptr);
    EXPECT_EQ(Clock().TimeScale(), 0);
    EXPECT_EQ(Global::CurrentSeconds.Value(), 0.0f);
    EXPECT_NE(Hud().Object().FindChild(OptionsService::PauseButtonTemplate), nullptr);
}

}  // namespace
}  // namespace Brackenholt::Testing
