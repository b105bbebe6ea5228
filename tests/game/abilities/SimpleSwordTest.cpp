/*
 * Checks the sword ability frame by frame: which enemies it picks, when it strikes, how a blade
 * moves, whom it hurts and what the paired form changes. The strike cases launch the scene with a
 * chosen frame length, spawn enemies, step once and only then activate a sword, so that the
 * interval counts from a known frame. They then step until blades appear and read positions,
 * colliders or lost hit points from the scene. Values in Global are set after the launch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "abilities/SimpleSword.h"
#include "game/pickups/FieldScene.h"
#include "platform/physics/BoxCollider2D.h"

namespace Brackenholt::Testing {
namespace {

class SimpleSwordTest : public FieldScene {
protected:
    // Every Step then advances the same time, so frame counts turn into seconds: 96 steps of 1/64
    // s are 1.5 s.
    void LaunchAt(float frameSeconds) {
        GameHostOptions options;
        options.FixedDeltaTime = frameSeconds;
        Launch(options);
    }

    /// The sword object as the scene holds it: inactive, holding the blade template.
    SimpleSword& MakeSword() {
        GameObject* object = GetWorld().CreateObject("SimpleSword");
        // Off before the component is added, so the sword has its blade template by the time a
        // case activates it.
        object->SetActive(false);
        auto* sword = object->AddComponent<SimpleSword>();
        sword->Sword = FindTemplate(GetEngine(), "SwordBlade")->GetComponent<BoxCollider2D>();
        return *sword;
    }
    // Takes every box collider in the world for a blade, so a case must not bring in another one.
    std::vector<BoxCollider2D*> Blades() { return GetWorld().FindAll<BoxCollider2D>(); }
    /// Frames until the first blades appear (at most `limit`).
    int FramesUntilBlades(int limit) {
        // Steps before it looks, so the result is at least 1. Blades still out from an earlier
        // strike would end the wait at 1, so callers let them vanish first.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (!Blades().empty()) return frame;
        }
        return -1;
    }
};

TEST_F(SimpleSwordTest, TargetsAreTheNearestStrictlyWithinReachAndAtMostTheCount) {
    LaunchAt(kFrame);
    Enemy& a = SpawnEnemy({1.2f, 0});
    Enemy& b = SpawnEnemy({0, -2});
    Enemy& c = SpawnEnemy({-2.5f, 0});
    Enemy& d = SpawnEnemy({2.05f, -2.05f});  // 2.899 away
    SpawnEnemy({0, 3});                      // exactly at the reach
    SpawnEnemy({-4, 1});
    Step();

    struct Case {
        float Reach;
        int Count;
        std::vector<Enemy*> Expected;
    };
    // The reach itself is excluded: 2 drops b, which is exactly 2 away, and 1.2f drops a in the
    // same way. A count of 10 yields just the four in reach, and a negative count acts like 0.
    const Case cases[] = {
        {3, 3, {&a, &b, &c}}, {3, 10, {&a, &b, &c, &d}}, {3, 1, {&a}}, {3, 0, {}},
        {3, -2, {}},          {2, 5, {&a}},               {1.2f, 5, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SimpleSword::Targets(k.Reach, k.Count), k.Expected) << "reach " << k.Reach << ", count " << k.Count;

    // Comes last, because the cases above measure their distances from the hero.
    Hero().Object().Destroy();
    Step();
    EXPECT_TRUE(SimpleSword::Targets(3, 3).empty()) << "no hero, no target";
}

TEST_F(SimpleSwordTest, TheFirstStrikeComesOneIntervalAfterActivationWithBladesBesideTheTargets) {
    // The defaults: every 1.5 s, three blades, reach 3. Frames of 1/64 s add up to it exactly.
    LaunchAt(1.0f / 64.0f);
    Enemy& a = SpawnEnemy({1.2f, 0});
    Enemy& b = SpawnEnemy({0, -2});
    Enemy& c = SpawnEnemy({-2.5f, 0});
    SpawnEnemy({2.05f, -2.05f});
    SpawnEnemy({0, 3});
    Step();
    MakeSword().Object().SetActive(true);

    EXPECT_EQ(FramesUntilBlades(200), 96) << "1.5 s of 1/64 s frames";
    std::vector<Vec3> placed, expected;
    for (BoxCollider2D* blade : Blades()) placed.push_back(blade->Object().Position());
    // Read in the frame the blades appear, so the check holds even if the enemies have moved since
    // they were spawned. Comparing whole vectors checks the order too.
    for (Enemy* e : {&a, &b, &c}) expected.push_back(e->Object().Position() - Vec3{0.25f, 0, 0});
    EXPECT_EQ(placed, expected) << "nearest first, each 0.25 left of its enemy";
    for (BoxCollider2D* blade : Blades()) EXPECT_EQ(blade->Object().Parent(), nullptr) << "blades are free copies";

    // Frame 95 is the last one before the next strike is due at 96. The blades, which live 0.7 s
    // or about 45 of these frames, are long gone by then.
    Step(95);
    EXPECT_TRUE(Blades().empty()) << "each blade ends itself";
    Step();
    EXPECT_EQ(Blades().size(), 3u) << "the next strike, one interval later";
}

TEST_F(SimpleSwordTest, TheColliderIsOnOnlyDuringTheSweepAndTheBladeEndsAfterItsReturn) {
    LaunchAt(kFrame);
    SpawnEnemy({1.5f, 0});
    Step();
    MakeSword().Object().SetActive(true);
    ASSERT_GT(FramesUntilBlades(200), 0);
    // A handle, not a pointer, because the blade destroys itself while the loop below is still
    // watching it.
    ObjectHandle blade = Blades().front()->Object().Handle();

    // The blade's sequence has run `elapsed` seconds by the end of each frame (its first
    // frame only switches the collider off); half a frame of slack for float sums.
    constexpr float slack = kFrame / 2;
    float elapsed = 0;
    // Three phases: 0 to 10 degrees in 0.2 s, on to -180 in the next 0.2 s, then back to 0 in 0.3
    // s. The bound of 1 s ends the loop if the blade never goes.
    while (blade.IsAlive() && elapsed < 1) {
        GameObject& o = *blade.Get();
        bool on = o.GetComponent<BoxCollider2D>()->IsEnabled();
        float rotation = o.LocalRotation(), scale = o.LocalScale().x;
        // Frames within the slack of 0.2 s or 0.4 s match no branch, as the collider may switch on
        // either side of them.
        if (elapsed < 0.2f - slack) {
            EXPECT_FALSE(on) << "wind-up at " << elapsed;
            EXPECT_NEAR(rotation, 50 * elapsed, 0.01f);
        } else if (elapsed > 0.2f + slack && elapsed < 0.4f - slack) {
            EXPECT_TRUE(on) << "sweep at " << elapsed;
            // Halfway through the sweep, at 0.3 s, this expects 10 - 95 = -85 degrees.
            EXPECT_NEAR(rotation, 10 - 950 * (elapsed - 0.2f), 0.1f);
        } else if (elapsed > 0.4f + slack) {
            EXPECT_FALSE(on) << "return at " << elapsed;
            EXPECT_NEAR(rotation, -180 + 600 * (elapsed - 0.4f), 0.1f);
            // At -90 degrees the blade is at half size, and it reaches zero as the angle does.
            EXPECT_NEAR(scale, std::fabs(rotation) / 180, 1e-5f) << "it shrinks with the angle";
        }
        Step();
        elapsed += kFrame;
    }
    EXPECT_NEAR(elapsed, 0.7f, slack) << "a blade lives 0.7 s";
}

TEST_F(SimpleSwordTest, ABladeHurtsEveryEnemyItSweepsThroughButNoneBeyond) {
    LaunchAt(kFrame);
    // With one blade only the nearest enemy is a target. The other two are also within the reach
    // of 3, so whatever they lose comes from the sweep alone.
    Global::SimpleSwordCount = 1;
    Global::CriticalRate = 0;
    Enemy& target = SpawnEnemy({1, 0});
    // The blade appears 0.25 left of the target, at x = 0.75, which puts this enemy straight below
    // it.
    Enemy& below = SpawnEnemy({0.75f, -1.6f});  // under the blade as it points down
    Enemy& far = SpawnEnemy({-2.5f, 0});
    Step();
    MakeSword().Object().SetActive(true);
    ASSERT_GT(FramesUntilBlades(200), 0);
    Step(48);  // the sweep, and the hurt windows after it

    for (Enemy* e : {&target, &below}) {
        EXPECT_GE(e->HP, 100 - 4) << "base 3, spread by at most 1";
        EXPECT_LE(e->HP, 100 - 2);
    }
    EXPECT_EQ(far.HP, 100);
}

TEST_F(SimpleSwordTest, ThePairedFormDoublesReachAndBladesAndEachStrikeSharesOneMultiplier) {
    LaunchAt(kFrame);
    Global::CriticalRate = 0;
    std::vector<Enemy*> ring;
    for (int i = 0; i < 6; ++i) {
        // Six enemies 60 degrees apart at distance 4: outside the plain reach of 3, inside the
        // doubled 6, and one for each of the doubled three blades.
        float a = static_cast<float>(i) * 60 * kDegToRad;
        ring.push_back(&SpawnEnemy({4 * std::cos(a), 4 * std::sin(a)}, 1000));
    }
    Step();
    SimpleSword& sword = MakeSword();
    sword.Object().SetActive(true);
    EXPECT_EQ(FramesUntilBlades(92), -1) << "plain: all six are beyond the reach of 3";

    // Switched on while the sword is already running, so the strikes that follow must pick it up.
    Global::SuperSword = true;
    std::set<int> multipliers;
    for (int strike = 0; strike < 10; ++strike) {
        std::vector<float> before;
        // Taken anew before each strike, so that the difference below is the damage of that strike
        // alone.
        for (Enemy* e : ring) before.push_back(e->HP);
        ASSERT_GT(FramesUntilBlades(92), 0);
        EXPECT_EQ(Blades().size(), 6u);
        // Has to outlast the blades as well as their hits, or the next wait would end at once on
        // the old ones.
        Step(48);
        std::set<int> strikeMultipliers;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            // The two damage ranges do not overlap, so the loss alone tells which multiplier was
            // drawn; 0 marks a loss that fits neither.
            float damage = before[i] - ring[i]->HP;
            // Base 3 times the multiplier, spread by one: 5..7 for 2, 8..10 for 3.
            int m = damage >= 5 && damage <= 7 ? 2 : damage >= 8 && damage <= 10 ? 3 : 0;
            EXPECT_NE(m, 0) << "enemy " << i << " took " << damage;
            strikeMultipliers.insert(m);
        }
        EXPECT_EQ(strikeMultipliers.size(), 1u) << "one draw per strike";
        multipliers.insert(strikeMultipliers.begin(), strikeMultipliers.end());
    }
    // Both values must have turned up somewhere in the ten strikes.
    EXPECT_EQ(multipliers, (std::set<int>{2, 3}));
}

// Every 1.5 s exactly, whatever the frame rate: 45, 90 and 180 frames, not one more.
TEST_F(SimpleSwordTest, TheSwordStrikesEveryIntervalToTheFrameAtThirtySixtyAndAHundredTwentyFps) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        LaunchAt(1.0f / static_cast<float>(fps));
        SpawnEnemy({1.2f, 0});
        Step();
        MakeSword().Object().SetActive(true);
        // Multiplies before dividing, as 3 / 2 alone would be 1 in whole numbers: 30 * 3 / 2 = 45.
        const int interval = fps * 3 / 2;
        EXPECT_EQ(FramesUntilBlades(400), interval);
        int sinceStrike = 0;
        // Counts the frames until the blades are gone, since the next wait can only start then. If
        // that takes 42 frames at 60 fps, the next strike must come 48 later to make 90.
        while (!Blades().empty() && sinceStrike < 400) {
            Step();
            ++sinceStrike;
        }
        EXPECT_EQ(sinceStrike + FramesUntilBlades(400), interval) << "the next one";
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
