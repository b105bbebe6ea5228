/*
 * Follows thrown axes from toss to removal: when they are tossed and at what speed, the arc they
 * fly, the damage they do and the depth at which they go. The ability's object is activated
 * directly, since no unlock flag does it, and axes are then found among the active root objects by
 * name. Cases that need a single axe deactivate the ability after the first toss; the flying axe
 * is a root object of its own and carries on. Predictions rest on plain projectile motion at 60
 * frames a second.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "abilities/SimpleAxe.h"
#include "game/abilities/arsenal/ArsenalScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace Brackenholt::Testing {
namespace {

class SimpleAxeTest : public ArsenalScene {
protected:
    GameObject& AxeAbility() { return HeroChild("SimpleAxe"); }
    std::vector<GameObject*> Axes() { return RootsNamed("Axe"); }
    /// Activates the axe object (no upgrade does) and runs to its first toss.
    GameObject& FirstAxe() {
        AxeAbility().SetActive(true);
        // The limit of 70 frames leaves room for the one-second interval, which takes 60 or 61.
        EXPECT_TRUE(Host().StepUntil([&] { return !Axes().empty(); }, 70));
        return *Axes().front();
    }
    static Vec2 Velocity(const GameObject& axe) { return axe.GetComponent<Rigidbody2D>()->Velocity(); }
};

TEST_F(SimpleAxeTest, OnlyItsObjectSwitchesItOnAndThenItTossesOneAxeASecondFromTheTables) {
    for (ObservableValue<bool>* flag : {&Global::SimpleSwordUnlocked, &Global::SimpleKnifeUnlocked,
                                        &Global::RotateSwordUnlocked, &Global::BasketBallUnlocked, &Global::SuperBomb})
        *flag = true;
    Step(90);
    EXPECT_FALSE(AxeAbility().ActiveSelf()) << "inactive in the scene; no flag reaches it";
    EXPECT_TRUE(Axes().empty());

    LaunchArena(11);
    const std::set<float> horizontal{-8, -5, -3, 3, 5, 8}, vertical{3, 5, 8};
    std::set<std::pair<float, float>> seen;
    AxeAbility().SetActive(true);
    std::set<std::size_t> counted;  // by creation serial: a removed axe's memory is reused
    std::vector<std::uint64_t> tossFrames;
    // Ten tosses at 60 or 61 frames apart end between frames 600 and 610, and an eleventh could
    // not come before 660.
    for (int frame = 0; frame < 610; ++frame) {
        Step();
        for (GameObject* axe : Axes()) {
            // An axe is examined in the frame it first appears, before gravity has altered its
            // speed, so exact table values can be expected.
            if (!counted.insert(axe->CreationSerial()).second) continue;
            tossFrames.push_back(Host().Frame());
            Vec2 v = Velocity(*axe);
            EXPECT_EQ(horizontal.count(v.x), 1u) << v.x;
            EXPECT_EQ(vertical.count(v.y), 1u) << v.y;
            seen.insert({v.x, v.y});
            EXPECT_EQ(axe->Position().XY(), AxeAbility().Position().XY()) << "tossed from the axe object";
        }
    }
    ASSERT_EQ(tossFrames.size(), 10u) << "ten seconds, ten axes";
    for (std::size_t i = 1; i < tossFrames.size(); ++i) {
        // A second of frame times summed in floats: 60 frames, or 61 when the sum falls just short.
        EXPECT_GE(tossFrames[i] - tossFrames[i - 1], 60u);
        EXPECT_LE(tossFrames[i] - tossFrames[i - 1], 61u);
    }
    // Six horizontal and three vertical speeds allow 18 pairs; ten tosses must show at least five
    // of them.
    EXPECT_GE(seen.size(), 5u) << "the launch speeds are drawn";
}

TEST_F(SimpleAxeTest, AnAxeArcsUnderGravityThroughEveryEnemyOnItsWayHurtingEachByExactlyTwo) {
    Global::DamageRate = 3;    // the axe bypasses the damage rule:
    Global::CriticalRate = 1;  // no multiplier, never critical
    GameObject& axe = FirstAxe();
    AxeAbility().SetActive(false);  // one axe in this case
    Vec2 start = axe.Position().XY();
    Vec2 v0 = Velocity(axe);
    const float g = 9.81f;
    // Height is start + v0.y * t - g * t * t / 2. A toss at (5, 8) is 2 to the side and 3.2 -
    // 0.785 = 2.415 up after 0.4 s.
    auto along = [&](float t) { return Vec2{start.x + v0.x * t, start.y + v0.y * t - 0.5f * g * t * t}; };
    // Three enemies on its arc, their hit boxes centred on it.
    std::vector<Enemy*> onArc;
    // An enemy's position is at its feet and the hit box 0.62 higher, so the offset puts the box's
    // centre on the arc.
    for (float t : {0.4f, 0.7f, 1.0f}) onArc.push_back(&PinnedEnemy(along(t) - Vec2{0, 0.62f}));
    Enemy& aside = PinnedEnemy({-v0.x, -3});  // off its path

    Step(30);  // half a second: the arc so far
    float t = 0.5f;
    EXPECT_NEAR(axe.Position().x, along(t).x, 0.25f);
    EXPECT_NEAR(axe.Position().y, along(t).y, 0.25f);
    EXPECT_LT(Velocity(axe).y, v0.y) << "it falls";
    EXPECT_NE(axe.GetComponent<Rigidbody2D>()->AngularVelocity(), 0.0f) << "and spins";
    // With the 30 frames before, this makes 1.5 s, past the last enemy's place at 1.0 s. A second
    // hit on the same enemy would show as 4.
    Step(60);
    for (Enemy* enemy : onArc) EXPECT_EQ(DamageTaken(*enemy), 2) << "at " << enemy->Object().Position().x;
    EXPECT_EQ(DamageTaken(aside), 0);
    EXPECT_TRUE(axe.ActiveInHierarchy()) << "hits do not use an axe up";
}

TEST_F(SimpleAxeTest, AnAxeGoesOnceMoreThanFifteenBelowTheHeroAndNeverWithoutAHero) {
    GameObject& first = FirstAxe();
    AxeAbility().SetActive(false);
    ObjectHandle handle = first.Handle();
    float lastDepth = 0;
    int frames = 0;
    while (handle.IsAlive() && frames++ < 400) {
        // Taken before the step, so it ends as the depth in the last frame the axe was alive. An
        // axe launched upward at 8 falls at about 19 a second when 15 below, or 0.32 a frame, so
        // the final reading lies well above 14.
        lastDepth = HeroAt().y - handle.Get()->Position().y;
        Step();
    }
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_LE(lastDepth, 15.0f);
    EXPECT_GT(lastDepth, 14.0f) << "removed within a step of the line";

    AxeAbility().SetActive(true);
    ASSERT_TRUE(Host().StepUntil([&] { return !Axes().empty(); }, 70));
    ObjectHandle second = Axes().front()->Handle();
    // Switched off while the hero still exists, because the ability is looked up as the hero's
    // child.
    AxeAbility().SetActive(false);
    Hero().Object().Destroy();
    // In five seconds even the fastest upward toss, 8, ends about 40 - 122.6 = -82.6 from its
    // start, far past the usual limit of 15.
    Step(300);
    ASSERT_TRUE(second.IsAlive());
    EXPECT_LT(second.Get()->Position().y, -50.0f) << "it falls on and on";
}

}  // namespace
}  // namespace Brackenholt::Testing
