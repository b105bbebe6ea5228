#include <cmath>
#include <vector>

#include "abilities/RotateSword.h"
#include "game/abilities/arsenal/ArsenalScene.h"
#include "platform/physics/CircleCollider2D.h"

namespace Brackenholt::Testing {
namespace {

class RotateSwordTest : public ArsenalScene {
protected:
    RotateSword& Ring() { return *HeroChild("RotateSword").GetComponent<RotateSword>(); }
    std::vector<CircleCollider2D*> Blades() { return Ring().Blades(); }
    static float Wrapped(float degrees) { return std::remainder(degrees, 360.0f); }
    /// Where blade j should be around the ring's centre, given the ring's turn and k blades.
    static void ExpectPlaced(const std::vector<CircleCollider2D*>& blades, float radius) {
        int step = 360 / static_cast<int>(blades.size());
        for (std::size_t j = 0; j < blades.size(); ++j) {
            const GameObject& blade = blades[j]->Object();
            float angle = static_cast<float>(static_cast<int>(j) * step);
            Vec3 local = blade.LocalPosition();
            EXPECT_NEAR(local.x, radius * std::cos(angle * kDegToRad), 1e-4f) << "blade " << j;
            EXPECT_NEAR(local.y, radius * std::sin(angle * kDegToRad), 1e-4f) << "blade " << j;
            EXPECT_NEAR(Wrapped(blade.LocalRotation() - (angle - 90)), 0, 1e-4f) << "turned outward";
        }
    }
};

TEST_F(RotateSwordTest, TheBladesSitEvenlyOnTheRangeCircleAndTheRingFollowsEveryChange) {
    Global::RotateSwordUnlocked = true;
    Step();
    ASSERT_EQ(Blades().size(), 1u);
    ExpectPlaced(Blades(), 2);

    Global::RotateSwordCount = 2;  // one more, both re-placed at 0° and 180°
    ExpectPlaced(Blades(), 2);
    Global::AdditionalFlyThingCount = 2;  // either count adds blades
    ASSERT_EQ(Blades().size(), 4u);
    ExpectPlaced(Blades(), 2);
    Global::RotateSwordRange = 3;  // at once on the wider circle
    ExpectPlaced(Blades(), 3);
    Global::RotateSwordCount = 5;
    ASSERT_EQ(Blades().size(), 7u);
    ExpectPlaced(Blades(), 3);  // 51° apart, the last gap 54°
    Global::AdditionalFlyThingCount = 0;
    EXPECT_EQ(Blades().size(), 7u) << "blades are never removed";
    for (CircleCollider2D* blade : Blades()) {
        EXPECT_EQ(blade->Object().Parent(), &Ring().Object());
        EXPECT_EQ(SpriteName(blade->Object()), "weapon_guard_sword");
    }

    Global::SuperRotateSword = true;
    for (CircleCollider2D* blade : Blades()) EXPECT_EQ(SpriteName(blade->Object()), "weapon_guard_sword_paired");
}

TEST_F(RotateSwordTest, TheRingTurnsClockwiseBySpeedTimesTheFrameCountTenDegreesAFramePaired) {
    Global::RotateSwordUnlocked = true;
    struct Case {
        float Speed;
        bool Paired;
        float PerFrame;
    };
    for (Case c : {Case{2, false, 2}, Case{7.32f, false, 7.32f}, Case{2, true, 10}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.Speed << (c.Paired ? ", paired" : ""));
        Global::RotateSwordSpeed = c.Speed;
        Global::SuperRotateSword = c.Paired;
        for (int i = 0; i < 3; ++i) {
            Step();
            auto frame = static_cast<double>(GetEngine().GetTime().FrameCount());
            float expected = static_cast<float>(-std::fmod(c.PerFrame * frame, 360.0));
            EXPECT_NEAR(Wrapped(Ring().Object().LocalRotation() - expected), 0, 1e-2f);
        }
        // Blade 0 in the world: the ring's centre plus (r, 0) turned with the ring.
        Vec2 centre = Ring().Object().Position().XY();
        Vec2 expected = centre + Rotate({2, 0}, Ring().Object().Rotation());
        Vec2 at = Blades()[0]->Object().Position().XY();
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 1e-3f);
    }
    // 60 frames a second at speed 2: one turn in 3 s.
    Global::SuperRotateSword = false;
    Global::RotateSwordSpeed = 2;
    Step();
    float before = Ring().Object().LocalRotation();
    Step(180);
    EXPECT_NEAR(Wrapped(Ring().Object().LocalRotation() - before), 0, 1e-2f);
    EXPECT_NEAR(Ring().Object().Position().x, HeroAt().x, 1e-5f) << "the ring circles the hero";
}

TEST_F(RotateSwordTest, ABladeThatStaysOnAnEnemyWhileMovingHurtsItOnceForThatContact) {
    Global::RotateSwordSpeed = 0.1f;  // the blade creeps along: moved every frame, never off the enemy
    Global::RotateSwordUnlocked = true;
    Step();
    Vec2 blade = Blades()[0]->Object().Position().XY();
    // The brute's hit box (radius 0.5 at 0.62 above its feet) right on the blade.
    Enemy& enemy = PinnedEnemy({blade.x, blade.y - 0.62f});
    ASSERT_TRUE(Host().StepUntil([&] { return enemy.IgnoringHurt(); }, 10));
    Step(90);  // 1.5 s more: seven hurt windows would fit
    EXPECT_EQ(Requests("Hit"), 1);
    float taken = DamageTaken(enemy);
    EXPECT_GE(taken, 4);
    EXPECT_LE(taken, 6);
    Vec2 now = Blades()[0]->Object().Position().XY();
    EXPECT_GT((now - blade).Length(), 0.05f) << "the blade did move";
    EXPECT_LT((now - blade).Length(), 0.5f) << "and stayed on the hit box";

    // A second blade arriving is a new contact.
    Global::RotateSwordCount = 2;  // re-placed: blade 0 keeps its place, the new one goes opposite
    Global::RotateSwordSpeed = 10;  // sweeps the ring past the enemy
    Step(60);
    EXPECT_GT(Requests("Hit"), 1);
}

TEST_F(RotateSwordTest, AHitCanKnockTheEnemyAwayFromTheBladeAndTheHero) {
    Global::RotateSwordSpeed = 0;
    Global::RotateSwordUnlocked = true;
    Step();
    Vec2 blade = Blades()[0]->Object().Position().XY();
    // Seeds differ in the knock-back draw; some carry the enemy off, some leave it.
    int knocked = 0, left = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        LaunchArena(seed);
        Global::RotateSwordSpeed = 0;
        Global::RotateSwordUnlocked = true;
        Step();
        Enemy& enemy = StillEnemy({blade.x, blade.y - 0.62f});
        ASSERT_TRUE(Host().StepUntil([&] { return enemy.IgnoringHurt(); }, 10));
        Vec2 v = enemy.SelfRigidbody2D->Velocity();
        if (v.Length() == 0) {
            ++left;
            continue;
        }
        ++knocked;
        // Mostly away from the hero (10) plus away from the blade (5).
        Vec2 struck = enemy.Object().FindChild("HurtBox")->Position().XY();
        Vec2 fromHero = (struck - HeroAt()).Normalized();
        EXPECT_GT(v.Length(), 5.0f);
        EXPECT_LE(v.Length(), 15.0f + 1e-3f);
        EXPECT_GT(v.Dot(fromHero), 5.0f);
    }
    EXPECT_GT(knocked, 0);
    EXPECT_GT(left, 0);
}

}  // namespace
}  // namespace Brackenholt::Testing
