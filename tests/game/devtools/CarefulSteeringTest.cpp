// The careful new player's one reflex: small fields built by hand.
#include "devtools/CarefulSteering.h"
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

// The hero at the origin walking right at full speed.
Field WalkingRight() {
    Field field;
    field.HeroRadius = 0.4f;
    field.HeroVelocity = {5, 0};
    return field;
}

using SteeringFields::Degrees;
using SteeringFields::Slime;

TEST(CarefulSteering, TurnsAwayOnlyFromWhatIsAboutToTouchTheHero) {
    struct Case {
        std::string Name;
        std::vector<Threat> Threats;
        bool Turns;
        Vec2 Away;  // when it turns, within 30 degrees of this
    };
    const std::vector<Case> cases = {
        {"an empty field", {}, false, {}},
        {"a slime just ahead", {Slime({2.5f, 0})}, true, {-1, 0}},
        {"a slime ahead and a little up", {Slime({2.0f, 1.0f})}, true, {-2.0f, -1.0f}},
        {"a slime far ahead", {Slime({5.0f, 0})}, false, {}},
        {"a slime near but behind, left behind", {Slime({-1.5f, 0}, {1.4f, 0})}, false, {}},
        {"a slime near beside, standing", {Slime({0, 1.6f})}, false, {}},
        {"a bat diving in from the side", {Slime({0, 2.0f}, {0, -4.0f})}, true, {0, -1}},
        {"two ahead, the nearer counts most", {Slime({1.6f, 0.6f}), Slime({2.8f, -1.2f})}, true, {-1, -0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Field field = WalkingRight();
        field.Threats = c.Threats;
        Vec2 away{7, 7};
        ASSERT_EQ(CarefulSteering::TurnAway(field, {1, 0}, away), c.Turns);
        if (!c.Turns) continue;
        EXPECT_NEAR(away.Length(), 1.0f, 1e-4f);
        EXPECT_LE(Degrees(away, c.Away), 30.0f) << away.x << ", " << away.y;
    }
}

// Standing still he judges "ahead" by where he means to walk; pressed equally from both sides
// he steps across his way rather than freezing.
TEST(CarefulSteering, StandingItLooksWhereItMeansToGoAndSqueezedItStepsAside) {
    Field standing = WalkingRight();
    standing.HeroVelocity = {};
    standing.Threats = {Slime({0, 2.0f})};
    Vec2 away;
    EXPECT_FALSE(CarefulSteering::TurnAway(standing, {1, 0}, away));
    ASSERT_TRUE(CarefulSteering::TurnAway(standing, {0, 1}, away));
    EXPECT_LE(Degrees(away, {0, -1}), 1.0f);

    Field squeezed = WalkingRight();
    squeezed.Threats = {Slime({0, 1.0f}, {0, -3}), Slime({0, -1.0f}, {0, 3})};
    ASSERT_TRUE(CarefulSteering::TurnAway(squeezed, {1, 0}, away));
    EXPECT_NEAR(away.Length(), 1.0f, 1e-4f);
    EXPECT_LE(Degrees(away, {0, 1}), 1.0f);
}

}  // namespace
}  // namespace Brackenholt
