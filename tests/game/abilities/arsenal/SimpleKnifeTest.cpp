#include <cmath>
#include <vector>

#include "abilities/FlyingKnife.h"
#include "abilities/SimpleKnife.h"
#include "game/abilities/arsenal/ArsenalScene.h"

namespace Brackenholt::Testing {
namespace {

class SimpleKnifeTest : public ArsenalScene {
protected:
    std::vector<FlyingKnife*> Knives() { return GetWorld().FindAll<FlyingKnife>(); }
    /// Switches the knife on and runs to the first volley (one interval later).
    void ThrowFirstVolley() {
        Global::SimpleKnifeUnlocked = true;
        ASSERT_TRUE(HeroChild("SimpleKnife").ActiveSelf());
        ASSERT_TRUE(StepUntil([&] { return !Knives().empty(); }, 90));
        // No second volley during the case.
        Global::SimpleKnifeDuration = 1000;
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) { return Host().StepUntil(done, maxFrames); }
    /// Frames in which "Knife" played (not refused).
    std::vector<std::uint64_t> KnifeSoundFrames() {
        std::vector<std::uint64_t> frames;
        for (const SoundRecord& r : Host().Sounds().Records())
            if (r.Name == "Knife" && r.What == SoundRecord::Kind::Played) frames.push_back(r.Frame);
        return frames;
    }
};

TEST_F(SimpleKnifeTest, AVolleyAimsOneKnifeFromTheHeroAtEachOfTheNearestEnemiesAndSoundsAtMostFourTimes) {
    // Nearest first: 2, 3, 4, 6.5, 8 and 30 (off screen: no distance limit) from the hero.
    const std::vector<Vec2> places{{0, 4}, {-30, 0}, {3, 0}, {0, -6.5f}, {-8, 0.5f}, {1.2f, 1.6f}};
    const std::size_t nearestFirst[] = {5, 2, 0, 3, 4, 1};
    for (Vec2 p : places) StillEnemy(p);
    Global::SimpleKnifeUnlocked = true;
    struct Case {
        int Count, Extra;
        std::size_t Knives;
    };
    for (Case c : {Case{3, 0, 3}, Case{3, 2, 5}, Case{5, 3, 6}}) {
        SCOPED_TRACE(testing::Message() << c.Count << " knives + " << c.Extra);
        for (FlyingKnife* k : Knives()) k->Object().Destroy();
        Step();
        Global::SimpleKnifeCount = c.Count;
        Global::AdditionalFlyThingCount = c.Extra;
        Global::SimpleKnifeDuration = 1;
        Host().Sounds().ClearRecords();
        std::uint64_t thrownAt = 0;
        ASSERT_TRUE(Host().StepUntil(
            [&] {
                thrownAt = Host().Frame();
                return !Knives().empty();
            },
            90));
        Global::SimpleKnifeDuration = 1000;
        std::vector<FlyingKnife*> knives = Knives();
        ASSERT_EQ(knives.size(), c.Knives);
        // Every knife leaves the ability object and flies at 10 along the line from the hero.
        for (std::size_t i = 0; i < knives.size(); ++i) {
            Vec2 v = knives[i]->Object().GetComponent<Rigidbody2D>()->Velocity();
            Vec2 aim = (places[nearestFirst[i]] - HeroAt()).Normalized();
            EXPECT_NEAR(v.x, aim.x * 10, 1e-3f) << "knife " << i;
            EXPECT_NEAR(v.y, aim.y * 10, 1e-3f) << "knife " << i;
            // Its up axis is the flight, and the sprite's tip (its +x) points the same way.
            float heading = std::atan2(aim.y, aim.x) * kRadToDeg;
            EXPECT_NEAR(std::remainder(knives[i]->Object().Rotation() + 90 - heading, 360.0f), 0, 1e-3f);
            auto* sprite = knives[i]->Object().GetComponentInChildren<SpriteRenderer>();
            EXPECT_NEAR(std::remainder(sprite->Object().Rotation() - heading, 360.0f), 0, 1e-3f);
            EXPECT_EQ(SpriteName(knives[i]->Object()), "weapon_knife");
        }
        std::vector<std::uint64_t> expectedSounds;
        for (std::size_t i = 0; i < std::min<std::size_t>(c.Knives, 4); ++i) expectedSounds.push_back(thrownAt + 11 * i);
        Step(40);
        EXPECT_EQ(KnifeSoundFrames(), expectedSounds) << "11 frames apart, so the repeat window lets each play";
        EXPECT_EQ(Requests("Knife"), static_cast<int>(expectedSounds.size()));
    }
}

TEST_F(SimpleKnifeTest, AKnifeHurtsAsManyEnemyHitBoxesAsItsPiercingAllowsAndTheFirstFourOnly) {
    struct Case {
        int AttackCount;
        bool Paired;
        int Hurt;  // of the four enemies in its path
    };
    for (Case c : {Case{1, false, 1}, Case{3, false, 3}, Case{3, true, 3}}) {
        SCOPED_TRACE(testing::Message() << "attack count " << c.AttackCount << (c.Paired ? ", paired" : ""));
        LaunchArena(7);
        Global::SimpleKnifeCount = 1;
        Global::SimpleKnifeAttackCount = c.AttackCount;
        Global::SuperKnife = c.Paired;
        // In a row to the right, the nearest first; hit boxes cover the knife's line.
        std::vector<Enemy*> row;
        for (float x : {2.5f, 4.5f, 6.5f, 8.5f}) row.push_back(&PinnedEnemy({x, 0}));
        Step(2);  // their hit boxes come on with their first visibility notice
        ThrowFirstVolley();
        FlyingKnife* knife = Knives().front();
        EXPECT_EQ(SpriteName(knife->Object()), c.Paired ? "weapon_knife_paired" : "weapon_knife");
        ObjectHandle handle = knife->Object().Handle();
        Step(60);
        EXPECT_FALSE(handle.IsAlive()) << "used up before it left the screen";
        for (int i = 0; i < 4; ++i) {
            float taken = DamageTaken(*row[static_cast<std::size_t>(i)]);
            if (i >= c.Hurt) {
                EXPECT_EQ(taken, 0) << "enemy " << i;
                continue;
            }
            // 5 per hit, doubled or tripled when paired, give or take 1.
            bool plain = taken >= 4 && taken <= 6;
            bool paired = (taken >= 9 && taken <= 11) || (taken >= 14 && taken <= 16);
            EXPECT_TRUE(c.Paired ? paired : plain) << "enemy " << i << " took " << taken;
        }
    }
}

TEST_F(SimpleKnifeTest, AMissedKnifeGoesInTheFirstFrameItIsMoreThanTwentyFromTheHero) {
    Enemy& far = StillEnemy({40, 0});  // off screen: its hit box is off, so the knife misses
    ThrowFirstVolley();
    ObjectHandle knife = Knives().front()->Object().Handle();
    float lastSeen = 0;
    int frames = 0;
    while (knife.IsAlive() && frames++ < 200) {
        lastSeen = (knife.Get()->Position().XY() - HeroAt()).Length();
        Step();
    }
    EXPECT_FALSE(knife.IsAlive());
    EXPECT_LE(lastSeen, 20.0f);
    EXPECT_GT(lastSeen, 20.0f - 10 * 0.02f) << "one physics step at most before the line";
    EXPECT_EQ(DamageTaken(far), 0);
}

TEST_F(SimpleKnifeTest, WithoutEnemiesNothingIsThrownAndNothingSounds) {
    Global::SimpleKnifeUnlocked = true;
    Step(130);
    EXPECT_TRUE(Knives().empty());
    EXPECT_EQ(Requests("Knife"), 0) << "no enemy: nothing is thrown and nothing sounds";
}

}  // namespace
}  // namespace Brackenholt::Testing
