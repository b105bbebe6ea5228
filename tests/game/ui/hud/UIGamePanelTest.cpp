/*
 * Tests the HUD over a whole run: its texts, levelling up, the screen flash, the chest panel and
 * the moment the run is passed. Game state lives in static values such as Global::Exp and
 * EnemyGenerator::EnemyCount, and assigning one updates the HUD at once, while the clock, the
 * flash and the check for the end need frames. The HUD opens paused on the choice, so tests that
 * need running time first hide that panel and set the time scale to 1. Pass tests add a spawner
 * with two short waves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "arena/LevelConfig.h"
#include "arena/Player.h"
#include "game/ui/hud/HudHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "state/Global.h"
#include "ui/UIGamePassPanel.h"

namespace Brackenholt::Testing {
namespace {

TEST(HudRunTime, FormatsWholeSecondsAsMinutesAndSeconds) {
    struct Row {
        float Seconds;
        const char* Text;
    };
    // Seconds are cut off and not rounded, so 59.99 stays at 00:59. Minutes do not turn into
    // hours: 6039.5 is 100 * 60 + 39 and gives 100:39.
    const Row rows[] = {
        {0, "时间:00:00"},    {59.99f, "时间:00:59"}, {65.9f, "时间:01:05"},
        {3600, "时间:60:00"}, {6000, "时间:100:00"},  {6039.5f, "时间:100:39"},
    };
    for (const Row& row : rows) EXPECT_EQ(UIGamePanel::FormatRunTime(row.Seconds), row.Text) << row.Seconds;
}

TEST_F(HudTest, OpensPausedOnTheChoiceWithEveryTextFilled) {
    Launch();
    UIGamePanel& hud = Hud();
    EXPECT_EQ(Clock().TimeScale(), 0);
    EXPECT_TRUE(hud.ExpUpgradePanel->IsShown());
    EXPECT_FALSE(hud.TreasureChestPanel->IsShown());
    EXPECT_TRUE(hud.UnlockedIconPanel->IsShown());
    EXPECT_EQ(TextOf(hud.LevelText), "等级:1");
    EXPECT_EQ(TextOf(hud.EnemyCountText), "敌人:0");
    EXPECT_EQ(TextOf(hud.CoinText), "金币:0");
    EXPECT_EQ(TextOf(hud.TimeText), "时间:00:00");  // opened on frame 0, a multiple of 30

    // Assigned with the HUD open and no frame run in between, so the texts below have to follow
    // the assignment itself.
    EnemyGenerator::EnemyCount = 12;
    Global::Coin = 345;
    Global::Exp = 2;
    EXPECT_EQ(TextOf(hud.EnemyCountText), "敌人:12");
    EXPECT_EQ(TextOf(hud.CoinText), "金币:345");
    // The bar shows the share of the current level's requirement: 2 of the 5 that level 1 needs.
    EXPECT_FLOAT_EQ(hud.ExpValue->FillAmount, 2.0f / 5.0f);

    // While paused the clock stands still.
    Host().Step(90);
    EXPECT_EQ(Global::CurrentSeconds.Value(), 0);
}

TEST_F(HudTest, TimeTextIsRefreshedOnlyOnFramesThatAreMultiplesOfThirty) {
    Launch();
    Clock().SetTimeScale(1);
    std::string shown = TextOf(Hud().TimeText);
    // Counting from frame 0, the 95 frames reach 30, 60 and 90: three refreshes, with a text that
    // must stand still between them.
    for (int i = 0; i < 95; ++i) {
        Host().Step();
        std::string now = TextOf(Hud().TimeText);
        if (Clock().FrameCount() % 30 == 0)
            EXPECT_EQ(now, UIGamePanel::FormatRunTime(Global::CurrentSeconds.Value())) << Clock().FrameCount();
        else EXPECT_EQ(now, shown) << Clock().FrameCount();
        // Each frame is compared with the one just before it, so a change is caught in the very
        // frame it happens.
        shown = now;
    }

    // A value set between frames is seen with the frame counter of the frame just run.
    Clock().SetTimeScale(0);
    // 30 consecutive frames hold exactly one multiple of 30, so the limit is enough from any
    // starting point.
    Host().StepUntil([&] { return Clock().FrameCount() % 30 == 0; }, 30);
    Global::CurrentSeconds = 65.9f;
    EXPECT_EQ(TextOf(Hud().TimeText), "时间:01:05");
    Host().Step();
    // One frame past the multiple this value is taken but not shown, so the text keeps the old
    // 01:05.
    Global::CurrentSeconds = 6000;
    EXPECT_EQ(TextOf(Hud().TimeText), "时间:01:05");
    Host().StepUntil([&] { return Clock().FrameCount() % 30 == 0; }, 30);
    // Differs from the 6000 already held, yet formats to the same 100:00 once its fraction is cut
    // off.
    Global::CurrentSeconds = 6000.5f;
    EXPECT_EQ(TextOf(Hud().TimeText), "时间:100:00");
}

TEST_F(HudTest, ClockAdvancesByScaledFrameTime) {
    Launch();
    Hud().ExpUpgradePanel->Hide();
    Clock().SetTimeScale(1);
    Host().Step(60);
    // 60 frames of 1/60 s add up to one second; the tolerance takes in the float error of the sum.
    EXPECT_NEAR(Global::CurrentSeconds.Value(), 1.0f, 1e-4f);
    Clock().SetTimeScale(0);
    Host().Step(60);
    EXPECT_NEAR(Global::CurrentSeconds.Value(), 1.0f, 1e-4f);
}

TEST_F(HudTest, ExperienceReachingTheRequirementLevelsUpPausesAndPlaysTheSound) {
    Launch();
    UIGamePanel& hud = Hud();
    // The opening choice is put away and the clock started, so that the pause and the panel seen
    // below come from the level-up.
    hud.ExpUpgradePanel->Hide();
    Clock().SetTimeScale(1);

    // Exactly the requirement: reaching it is enough, and nothing is left over.
    Global::Exp = 5;
    EXPECT_EQ(Global::Exp.Value(), 0);
    EXPECT_EQ(Global::Level.Value(), 2);
    EXPECT_EQ(TextOf(hud.LevelText), "等级:2");
    EXPECT_EQ(Clock().TimeScale(), 0);
    EXPECT_TRUE(hud.ExpUpgradePanel->IsShown());
    EXPECT_EQ(Host().PlayedCount("LevelUp"), 1);
}

TEST_F(HudTest, OneLargeGainLevelsUpOncePerRequirementItCovers) {
    Launch();
    UIGamePanel& hud = Hud();
    std::vector<int> levels;
    // Notes each level as it is set. A jump straight from 1 to 3 would leave a single entry and
    // fail the comparison below.
    Global::Level.Register([&](int level) { levels.push_back(level); }).BindTo(hud.Object());

    Global::Exp = 11;  // 11 - 5 = 6, 6 - 5 = 1, both against level 1's requirement
    EXPECT_EQ(Global::Exp.Value(), 1);
    EXPECT_EQ(Global::Level.Value(), 3);
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(Requested("LevelUp"), 2);  // the repeat window lets the second of one frame pass silently
    EXPECT_FLOAT_EQ(hud.ExpValue->FillAmount, 1.0f / 5.0f);  // measured while the level was still 1
    EXPECT_EQ(TextOf(hud.LevelText), "等级:3");
}

TEST_F(HudTest, LevelUpsAfterEverythingIsFinishedNeitherPauseNorShowTheChoice) {
    Launch();
    UIGamePanel& hud = Hud();
    hud.ExpUpgradePanel->Hide();
    Clock().SetTimeScale(1);
    // Set by hand in place of raising every upgrade to its end. The level and its sound still
    // come; only the pause and the choice fall away.
    ExpUpgradeSystem::AllUnlockedFinish = true;

    Global::Exp = 5;
    EXPECT_EQ(Global::Level.Value(), 2);
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_FALSE(hud.ExpUpgradePanel->IsShown());
    EXPECT_EQ(Host().PlayedCount("LevelUp"), 1);
}

TEST_F(HudTest, FlashRisesToHalfInATenthAndFallsToExactlyZeroInTwoTenths) {
    Launch();
    Hud().ExpUpgradePanel->Hide();
    UiImage& overlay = *Hud().ScreenColor.Get();
    const Color authored = overlay.GetColor();
    ASSERT_EQ(authored.a, 0);
    Clock().SetTimeScale(1);

    UIGamePanel::FlashScreen.Trigger();
    std::vector<float> alphas;
    // 24 frames are 0.4 s, longer than the 0.3 s that rise and fall take together, so the end at
    // zero is seen as well.
    for (int i = 0; i < 24; ++i) {
        Host().Step();
        alphas.push_back(overlay.GetColor().a);
        // Only the alpha may move; the overlay keeps its authored colour.
        EXPECT_EQ(overlay.GetColor().r, authored.r);
        EXPECT_EQ(overlay.GetColor().g, authored.g);
        EXPECT_EQ(overlay.GetColor().b, authored.b);
    }
    // Frames of 1/60 s: the peak after 6 (or 7, as float time adds up), zero after 18 more or so.
    auto peak = std::max_element(alphas.begin(), alphas.end()) - alphas.begin();
    // Compared exactly: the rise has to land on FlashAlpha itself, even when a frame overshoots
    // the tenth of a second.
    EXPECT_EQ(alphas[static_cast<std::size_t>(peak)], UIGamePanel::FlashAlpha);
    EXPECT_GE(peak, 5);
    EXPECT_LE(peak, 6);
    // Index 2 is the third frame, 0.05 s into a rise of 0.1 s, so the alpha is half of 0.5.
    EXPECT_NEAR(alphas[2], 0.25f, 0.01f);
    // Index 16 is the 17th frame, at about 0.283 s and still falling; index 19 is the 20th, at
    // about 0.333 s and past the end.
    EXPECT_GT(alphas[16], 0);
    EXPECT_EQ(alphas[19], 0);
    EXPECT_EQ(alphas.back(), 0);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(peak); ++i) EXPECT_GT(alphas[i], alphas[i - 1]);
}

TEST_F(HudTest, OverlappingFlashesEndAtZeroAndAPausedFlashStandsStill) {
    Launch();
    Hud().ExpUpgradePanel->Hide();
    UiImage& overlay = *Hud().ScreenColor.Get();
    Clock().SetTimeScale(1);
    UIGamePanel::FlashScreen.Trigger();
    // Four frames are about 0.067 s, so the second flash starts while the first is still rising.
    Host().Step(4);
    UIGamePanel::FlashScreen.Trigger();
    Host().Step(10);
    EXPECT_GT(overlay.GetColor().a, 0);
    Clock().SetTimeScale(0);
    // The flash runs on scaled time: with the scale at 0 the alpha has to stay exactly here, and
    // it goes on falling once the scale is back at 1.
    float held = overlay.GetColor().a;
    Host().Step(30);
    EXPECT_EQ(overlay.GetColor().a, held);
    Clock().SetTimeScale(1);
    Host().Step(30);
    EXPECT_EQ(overlay.GetColor().a, 0);
}

TEST_F(HudTest, ChestSignalPausesAndShowsTheChestUntilItsButtonResumes) {
    Launch();
    UIGamePanel& hud = Hud();
    hud.ExpUpgradePanel->Hide();
    Clock().SetTimeScale(1);

    UIGamePanel::OpenTreasurePanel.Trigger();
    // Paused by the signal itself, before any frame is run.
    EXPECT_EQ(Clock().TimeScale(), 0);
    ASSERT_TRUE(hud.TreasureChestPanel->IsShown());
    // The tap aims at the button's place on the screen, so the new panel first needs a frame to be
    // laid out.
    Host().Step();
    Host().Tap(hud.TreasureChestPanel->BtnSure->Object());
    Host().Step(3);
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_FALSE(hud.TreasureChestPanel->IsShown());
}

// Nothing owned and full hit points: every chest pays 50 coins.
TEST_F(HudTest, ALevelUpUnderAChestWaitsItsTurnAndTheRunStaysPausedUntilBothAreDone) {
    Launch();
    UIGamePanel& hud = Hud();
    hud.ExpUpgradePanel->Hide();
    Clock().SetTimeScale(1);

    UIGamePanel::OpenTreasurePanel.Trigger();
    Global::Exp = 5;  // a pickup landing while the chest is up
    ASSERT_EQ(Global::Level.Value(), 2);
    EXPECT_TRUE(hud.TreasureChestPanel->IsShown());
    EXPECT_FALSE(hud.ExpUpgradePanel->IsShown()) << "one panel at a time, in the order they came";

    // Closing the chest opens the waiting choice within the same call, so the time scale never has
    // to be 1 between the two.
    hud.TreasureChestPanel->BtnSure->Click();
    EXPECT_FALSE(hud.TreasureChestPanel->IsShown());
    ASSERT_TRUE(hud.ExpUpgradePanel->IsShown());
    EXPECT_EQ(Clock().TimeScale(), 0) << "the choice is still to be made";
    Host().Step(30);
    // No frame ran at a scale of 1 in this test, so even one frame let through between the panels
    // would show here.
    EXPECT_EQ(Global::CurrentSeconds.Value(), 0);

    for (GameObject* button : hud.ExpUpgradePanel->UpgradeRoot->Object().Children())
        if (button->ActiveSelf()) {
            // One level was gained, so a single pick has to end the choice and resume the run.
            button->GetComponent<Button>()->Click();
            break;
        }
    EXPECT_FALSE(hud.ExpUpgradePanel->IsShown());
    EXPECT_EQ(Clock().TimeScale(), 1);
}

TEST_F(HudTest, TwoChestsInOneStepGiveTwoPanelsAndTwoRewardsOneAfterTheOther) {
    Launch();
    UIGamePanel& hud = Hud();
    hud.ExpUpgradePanel->Hide();
    Clock().SetTimeScale(1);
    const int coins = Global::Coin.Value();

    UIGamePanel::OpenTreasurePanel.Trigger();
    UIGamePanel::OpenTreasurePanel.Trigger();
    // The reward is paid when a panel opens and not when its button is pressed: one panel is open,
    // so 50 has come in.
    EXPECT_EQ(Global::Coin.Value(), coins + 50) << "the second waits for its own panel";
    // This press closes the first chest and opens the second, which pays its own 50 and keeps the
    // run paused.
    hud.TreasureChestPanel->BtnSure->Click();
    ASSERT_TRUE(hud.TreasureChestPanel->IsShown());
    EXPECT_EQ(Global::Coin.Value(), coins + 100);
    EXPECT_EQ(Clock().TimeScale(), 0);
    hud.TreasureChestPanel->BtnSure->Click();
    EXPECT_FALSE(hud.TreasureChestPanel->IsShown());
    EXPECT_EQ(Clock().TimeScale(), 1);
}

// The signals are static, so they can be triggered with no game built at all.
TEST(HudSignals, DoNothingWithoutAHud) {
    EXPECT_NO_THROW(UIGamePanel::FlashScreen.Trigger());
    EXPECT_NO_THROW(UIGamePanel::OpenTreasurePanel.Trigger());
}

// A spawner whose script is two waves of one second each; without a hero it creates nothing.
void AddTwoWaveSpawner(World& world) {
    auto config = std::make_shared<LevelConfig>();
    EnemyWaveGroup group;
    group.Waves.resize(2);
    // Has to be done before push_back, which stores a copy of the group; later changes to it would
    // not reach the config.
    for (EnemyWave& wave : group.Waves) wave.Seconds = 1;
    config->EnemyWaveGroups.push_back(group);
    world.CreateObject("EnemyGenerator")->AddComponent<EnemyGenerator>()->Config = config;
}

// A run that ends by itself after two waves. The end needs both the waves to be over and
// EnemyCount to be 0, and the tests use the count to hold it back.
class PassTest : public HudTest {
protected:
    void Start(const SceneExtras& more = {}) {
        Launch([more](World& world) {
            AddTwoWaveSpawner(world);
            if (more) more(world);
        });
        // The HUD opens paused on the choice, and the waves cannot advance until the clock runs.
        Hud().ExpUpgradePanel->Hide();
        Clock().SetTimeScale(1);
    }
    EnemyGenerator& Spawner() { return *Host().GetWorld().FindFirst<EnemyGenerator>(); }
    // Both halves are needed: between the two waves there is no current wave either, but LastWave
    // is still false then.
    bool Exhausted() { return Spawner().LastWave() && !Spawner().CurrentWave(); }
    // Null while the panel is not open.
    UIGamePassPanel* PassPanel() { return Host().Services().Panels->Get<UIGamePassPanel>(); }
};

TEST_F(PassTest, PassedInTheFrameTheLastWaveEndsWithNoEnemyAlive) {
    Start();
    bool sawGap = false, sawLastWavePlaying = false;
    while (!Exhausted()) {
        ASSERT_NE(OpenHud(), nullptr) << "frame " << Clock().FrameCount();
        ASSERT_EQ(PassPanel(), nullptr);
        // The waves last about 120 frames, so 400 ends the loop if they never run out.
        ASSERT_LT(Clock().FrameCount(), 400u);
        Host().Step();
        // Noted after each step, because the gap between the waves may last only a single frame.
        sawGap = sawGap || (!Spawner().LastWave() && !Spawner().CurrentWave());
        sawLastWavePlaying = sawLastWavePlaying || (Spawner().LastWave() && Spawner().CurrentWave());
    }
    EXPECT_TRUE(sawGap);  // the frame between two waves did not pass the run
    EXPECT_TRUE(sawLastWavePlaying);
    // No frame has run since the loop saw the waves end, so the HUD has to close in that same
    // frame.
    EXPECT_EQ(OpenHud(), nullptr);
    ASSERT_NE(PassPanel(), nullptr);
    EXPECT_EQ(Host().Services().Panels->OpenPanelNames(), (std::vector<std::string>{"UIGamePassPanel"}));
    EXPECT_EQ(Host().PlayedCount("GamePass"), 1);
}

TEST_F(PassTest, AnEnemyAliveAfterTheLastWaveKeepsTheRunGoing) {
    Start();
    // Only the counter is raised and no enemy is created: the count alone is what holds the run
    // open.
    EnemyGenerator::EnemyCount = 1;
    ASSERT_TRUE(Host().StepUntil([&] { return Exhausted(); }, 400));
    Host().Step(20);
    ASSERT_NE(OpenHud(), nullptr);
    EXPECT_EQ(PassPanel(), nullptr);

    EnemyGenerator::EnemyCount = 0;
    // Still running just before the last step, so the pause read below belongs to the passing of
    // the run.
    EXPECT_EQ(Clock().TimeScale(), 1);
    Host().Step();
    EXPECT_EQ(OpenHud(), nullptr);
    ASSERT_NE(PassPanel(), nullptr);
    EXPECT_EQ(Clock().TimeScale(), 0);  // the pass panel's own doing; the HUD leaves it alone
}

TEST_F(PassTest, TheHerosInputIsResetWhenTheRunIsPassed) {
    Start([](World& world) {
        // A failed ASSERT only leaves this lambda, so the test checks for the hero again once the
        // scene is up.
        GameObject* hero = FindTemplate(world.GetEngine(), "Player");
        ASSERT_NE(hero, nullptr);
        world.Instantiate(*hero)->SetActive(true);
    });
    ASSERT_NE(Player::Default, nullptr);
    // Keeps the run open past the last wave, so that the test picks the frame in which it is
    // passed.
    EnemyGenerator::EnemyCount = 1;
    // Hold a drag, so that the hero walks with its looped footsteps.
    std::uint64_t frame = Host().GetEngine().FramesRun();
    // The pointer goes down at x 900 and moves 20 a frame up to 1100. It is never released, so the
    // drag is still held when the run ends.
    Host().Script().PointerDown(frame, {900, 500});
    for (int i = 1; i <= 10; ++i)
        Host().Script().PointerMove(frame + static_cast<std::uint64_t>(i),
                                    {900.0f + 20.0f * static_cast<float>(i), 500});
    ASSERT_TRUE(Host().StepUntil([&] { return Exhausted(); }, 400));
    // One sound is still playing, the looped footsteps, so there is something for the reset to
    // stop.
    ASSERT_EQ(Host().Sounds().ActiveChannels(), 1);

    EnemyGenerator::EnemyCount = 0;
    Host().Step();
    ASSERT_NE(PassPanel(), nullptr);
    // Looks for a stop recorded in the very frame that passed the run; one from an earlier frame
    // does not count.
    bool walkStopped = false;
    for (const SoundRecord& r : Host().Sounds().Records())
        walkStopped = walkStopped ||
                      (r.Name == "Walk" && r.What == SoundRecord::Kind::Stopped && r.Frame == Clock().FrameCount());
    EXPECT_TRUE(walkStopped);
}

TEST_F(HudTest, WithoutASpawnerTheRunIsNeverPassed) {
    Launch();
    Clock().SetTimeScale(1);
    // With EnemyCount at 0, only the missing spawner keeps the run from being passed.
    Host().Step(30);
    EXPECT_NE(OpenHud(), nullptr);
}

TEST_F(HudTest, ControllerClosesTheHudWhenItsSceneGoesAway) {
    Launch();
    ASSERT_NE(OpenHud(), nullptr);
    Host().GetWorld().LoadScene("GameStart");
    Host().Step(2);
    EXPECT_EQ(OpenHud(), nullptr);
    // The list is compared as a whole, so a HUD left open beside the start screen would fail too.
    EXPECT_EQ(Host().Services().Panels->OpenPanelNames(), (std::vector<std::string>{"UIGameStartPanel"}));
}

}  // namespace
}  // namespace Brackenholt::Testing
