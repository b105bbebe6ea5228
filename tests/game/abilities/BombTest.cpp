/*
 * Tests the bomb's blast and the paired bomb that repeats it on a timer. Flashes are counted
 * through UIGamePanel's static signal, so no HUD is needed; sounds and camera shake are read from
 * the scene. Damage is random, so the first test works out the expected numbers on a copy of the
 * engine's generator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "abilities/SuperBomb.h"
#include "game/pickups/FieldScene.h"
#include "pickups/Bomb.h"
#include "platform/core/Subscription.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt::Testing {
namespace {

class BombTest : public FieldScene {
protected:
    void LaunchCounting(GameHostOptions options = {}) {
        Launch(options);
        mFlashes = 0;
        mFlashSub = UIGamePanel::FlashScreen.Subscribe([this] { ++mFlashes; });
    }
    bool CameraShaking() { return GetWorld().FindFirst<CameraController>()->Shaking(); }

    int mFlashes = 0;
    // The signal is static and its closure holds this fixture, so the subscription must end with
    // the fixture.
    ScopedSubscription mFlashSub;
};

TEST_F(BombTest, EveryLivingEnemyIsHurtInTheOrderFoundAndTheBlastSoundsFlashesAndShakesOnce) {
    LaunchCounting();
    // No roll is below 0, so the hits stay normal and each deals 9, 10 or 11.
    Global::CriticalRate = 0;
    Enemy& first = SpawnEnemy({2, 1});
    Enemy& hurtJustNow = SpawnEnemy({-2, 1});
    GameObject& boss = *GetWorld().CreateObject("MiniBoss");  // tagged, but no Enemy
    boss.SetTag("Enemy");
    Enemy& inactive = SpawnEnemy({0, -3});
    Enemy& destroyed = SpawnEnemy({3, -3});
    Enemy& offScreen = SpawnEnemy({30, 0});
    Step();
    inactive.Object().SetActive(false);
    destroyed.Object().Destroy();
    hurtJustNow.Hurt(1, false, false);

    // Each enemy found gets its own roll and spread, in creation order, even one that
    // ignores the hit in its hurt window.
    Random replay = GetEngine().Rng();
    std::vector<float> expected;
    // The three are first, hurtJustNow and offScreen, so expected[2] belongs to offScreen.
    for (int i = 0; i < 3; ++i) {
        replay.Value();  // the critical roll
        expected.push_back(10 + static_cast<float>(replay.Range(-1, 2)));
    }
    ASSERT_NE(expected[0], expected[2]) << "this seed cannot tell the order";
    Bomb::Execute();
    EXPECT_EQ(GetEngine().Rng().NextU32(), replay.NextU32()) << "two draws for each of the three";
    EXPECT_EQ(mFlashes, 1);
    EXPECT_TRUE(CameraShaking());
    Step(13);  // past the hurt windows

    EXPECT_FLOAT_EQ(first.HP, 100 - expected[0]);
    EXPECT_FLOAT_EQ(hurtJustNow.HP, 100 - 1) << "inside its hurt window the blast is lost";
    EXPECT_FLOAT_EQ(offScreen.HP, 100 - expected[2]) << "the blast reaches off screen";
    EXPECT_FLOAT_EQ(inactive.HP, 100);
    EXPECT_EQ(Played("Bomb"), 1);
}

TEST_F(BombTest, ABlastWithoutEnemiesStillSoundsFlashesAndShakes) {
    LaunchCounting();
    Step();
    Bomb::Execute();
    EXPECT_EQ(Played("Bomb"), 1);
    EXPECT_EQ(mFlashes, 1);
    EXPECT_TRUE(CameraShaking());
}

TEST_F(BombTest, ThePairedBombBlastsEveryFifteenScaledSecondsAndStandsStillWhilePaused) {
    GameHostOptions options;
    options.FixedDeltaTime = 0.25f;  // sixty frames make the interval exactly
    LaunchCounting(options);
    GameObject* object = GetWorld().CreateObject("SuperBomb");
    object->AddComponent<SuperBomb>();

    // 59 frames of 0.25 s make 14.75 s.
    Step(59);
    EXPECT_EQ(mFlashes, 0);
    Step();
    EXPECT_EQ(mFlashes, 1) << "15 s after activation";
    Step(20);
    GetEngine().GetTime().SetTimeScale(0);
    Step(300);
    EXPECT_EQ(mFlashes, 1) << "no time passes at time scale 0";
    GetEngine().GetTime().SetTimeScale(1);
    // 5 s from before the pause plus 39 frames, 9.75 s, leave it one frame short at 14.75 s.
    Step(39);
    EXPECT_EQ(mFlashes, 1);
    Step();
    EXPECT_EQ(mFlashes, 2) << "the 5 s before the pause count";
}

}  // namespace
}  // namespace Brackenholt::Testing
