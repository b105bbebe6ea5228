// How the built-in player picks its way: small fields built by hand, one fault each.
#include "devtools/AutoSteering.h"
#include "SteeringFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Brackenholt {
namespace {

using Field = AutoSteering::Field;
using Threat = AutoSteering::Threat;

// The common start of the cases: no threats, no lures and no boss spot set here, so whatever a
// test adds is what the choice answers to.
Field HeroAtOrigin() {
    Field field;
    field.Hero = {0, 0};
    field.HeroRadius = 0.4f;
    field.Speed = 5;
    return field;
}

using SteeringFields::Degrees;
using SteeringFields::Slime;

TEST(AutoSteering, ChoosesAUnitDirectionThatAvoidsTouchesAndGainsOnPickups) {
    struct Case {
        std::string Name;
        Field Setup;
        Vec2 Previous;
        /// The chosen direction must lie within `Within` degrees of this one ...
        Vec2 Toward;
        // Wide where many ways out are right, narrow where one is: 85 asks only for some movement
        // away, 20 for nearly the direction itself.
        float Within;
    };
    std::vector<Case> cases;
    {
        Field f = HeroAtOrigin();
        f.Lures.push_back({{0, 4}, 1});
        cases.push_back({"an empty field leads to the pickup", f, {1, 0}, {0, 1}, 20});
    }
    {
        Field f = HeroAtOrigin();
        f.Threats.push_back(Slime({1.2f, 0}, {-1.6f, 0}));
        cases.push_back({"an enemy coming from the right is left behind", f, {1, 0}, {-1, 0}, 85});
    }
    {
        // A ring open only to the lower left: the way out, not the nearest gap between two.
        Field f = HeroAtOrigin();
        // Places are 22.5 degrees apart and the last two of sixteen stay empty, at 315 and 337.5
        // degrees. The expected 5.5 radians is about 315 degrees, inside that gap.
        for (int i = 0; i < 14; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / 16.0f;
            f.Threats.push_back(Slime({2.5f * std::cos(a), 2.5f * std::sin(a)}));
        }
        cases.push_back({"a closing ring is left by its gap", f, {1, 0}, {std::cos(5.5f), std::sin(5.5f)}, 30});
    }
    {
        Field f = HeroAtOrigin();
        f.Threats.push_back(Slime({0, 1.5f}));
        f.Lures.push_back({{0, 3}, 1});
        // The previous direction points straight at the enemy and the pickup, so it has to be
        // given up. Within 100 degrees of straight down lets the hero go sideways, but at most 10
        // degrees upwards.
        cases.push_back({"a pickup behind an enemy is not worth the touch", f, {0, 1}, {0, -1}, 100});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vec2 chosen = AutoSteering::Choose(c.Setup, c.Previous);
        EXPECT_NEAR(chosen.Length(), 1.0f, 1e-4f);
        EXPECT_LE(Degrees(chosen, c.Toward), c.Within) << chosen.x << ", " << chosen.y;
    }
}

TEST(AutoSteering, StepsAcrossTheLineOfAMiniBossAboutToDashAndOutOfADashUnderWay) {
    Threat boss;
    boss.Radius = 1.05f;
    boss.Centre = {-7, 0};
    boss.DashSoon = true;
    Field warned = HeroAtOrigin();
    warned.Threats.push_back(boss);
    Vec2 dodge = AutoSteering::Choose(warned, {1, 0});
    // The choice has unit length, so less than 0.5 along x means at least 60 degrees off the line
    // between boss and hero.
    EXPECT_LT(std::abs(dodge.x), 0.5f) << "along the line: " << dodge.x << ", " << dodge.y;

    // Under way it is a fast threat: fleeing ahead of it along its line does not save the hero.
    boss.DashSoon = false;
    boss.Centre = {-4, 0};
    // Three times the hero's speed: running straight ahead of it, the gap of 4 closes at 10 a
    // second, and the two radii together take 1.45 off it, so they touch after about a quarter of
    // a second.
    boss.Velocity = {15, 0};
    Field dashing = HeroAtOrigin();
    dashing.Threats.push_back(boss);
    Vec2 out = AutoSteering::Choose(dashing, {1, 0});
    EXPECT_GT(std::abs(out.y), 0.7f) << out.x << ", " << out.y;
    // Both scores get the same previous direction, the one along the line, so sidestepping must
    // win even against keeping on.
    EXPECT_GT(AutoSteering::Score(dashing, out, {1, 0}), AutoSteering::Score(dashing, {1, 0}, {1, 0}));
}

TEST(AutoSteering, BeforeTheFirstLevelUpTheNearestEnemyInReachIsSoughtOut) {
    Field f = HeroAtOrigin();
    f.Threats.push_back(Slime({-8, 0}));
    f.Threats.push_back(Slime({0, 6}));
    // Works on the field in place by adding a lure, so it has to run before the choice is made.
    AutoSteering::SeekNearestThreat(f);
    // Fatal, because the next line reads the first lure.
    ASSERT_EQ(f.Lures.size(), 1u);
    EXPECT_EQ(f.Lures[0].At.y, 6.0f) << "the nearer one only";
    Vec2 chosen = AutoSteering::Choose(f, {1, 0});
    EXPECT_LE(Degrees(chosen, {0, 1}), 30.0f) << chosen.x << ", " << chosen.y;

    Field far = HeroAtOrigin();
    far.Threats.push_back(Slime({0, 30}));
    AutoSteering::SeekNearestThreat(far);
    EXPECT_TRUE(far.Lures.empty()) << "one out of sight draws nobody";
}

TEST(AutoSteering, AStandingMiniBossIsApproachedToItsWatchingSpot) {
    Field f = HeroAtOrigin();
    f.HasBossSpot = true;
    f.BossSpot = {-6, 0};
    // The previous direction points away from the spot, so the hero has to turn right round.
    Vec2 chosen = AutoSteering::Choose(f, {1, 0});
    EXPECT_LE(Degrees(chosen, {-1, 0}), 20.0f) << chosen.x << ", " << chosen.y;
}

}  // namespace
}  // namespace Brackenholt
