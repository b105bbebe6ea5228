/*
 * Runs the basketball ability in the arena and checks how balls are added, how a bounce changes
 * their velocity and whether the screen edge holds them in. Setting the unlock flag in Global
 * starts the first ball, and the count values add more. Bounces are detected by a rise in the
 * number of "Ball" sounds played, after which the rigidbody's velocity is read. The last case
 * drives the camera by hand, so it first removes the hero.
 */
#include <cmath>
#include <vector>

#include "abilities/Ball.h"
#include "abilities/BasketBallAbility.h"
#include "game/abilities/arsenal/ArsenalScene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"

namespace Brackenholt::Testing {
namespace {

class BasketBallTest : public ArsenalScene {
protected:
    BasketBallAbility& Ability() { return *HeroChild("BasketBallAbility").GetComponent<BasketBallAbility>(); }
    std::vector<Ball*> Balls() { return Ability().Balls(); }
    /// Switches the ball on and runs until the first ball has started.
    Ball& FirstBall() {
        Global::BasketBallUnlocked = true;
        EXPECT_TRUE(Host().StepUntil([&] { return !Balls().empty(); }, 5));
        return *Balls().front();
    }
    static Vec2 VelocityOf(Ball& ball) { return ball.SelfRigidbody2D->Velocity(); }
    /// Within the screen edge's rectangle (centred there), less the radius of the solid circle.
    bool Inside(Ball& ball, Vec2 centre, float slack) {
        Vec2 p = ball.Object().Position().XY() - centre;
        // The collider's radius is in local units, hence the scale. A world radius of 0.5 would
        // leave the centre 9.6 - 0.5 = 9.1 to either side and 5.4 - 0.5 = 4.9 up or down.
        float r = ball.Object().GetComponent<CircleCollider2D>()->Radius() * ball.Object().LocalScale().x;
        return std::fabs(p.x) <= 9.6f - r + slack && std::fabs(p.y) <= 5.4f - r + slack;
    }
    // Holds for the default ball speed; the case that raises BasketBallSpeed does not use it.
    static bool RedrawnSize(float v) { return std::fabs(v) >= 4 - 1e-4f && std::fabs(v) <= 18 + 1e-4f; }
};

TEST_F(BasketBallTest, BallsStartAtTheAbilityWithARandomSpeedAndOnlyGrowInNumber) {
    Ball& first = FirstBall();
    Vec2 at = HeroChild("BasketBallAbility").Position().XY();
    EXPECT_EQ(first.Object().Position().XY(), at);
    EXPECT_EQ(first.Object().Parent(), nullptr) << "a free object";
    Vec2 v = VelocityOf(first);
    EXPECT_GT(v.Length(), 0);
    EXPECT_LE(std::fabs(v.x), 12.0f);
    EXPECT_LE(std::fabs(v.y), 12.0f);
    EXPECT_EQ(SpriteName(first.Object()), "weapon_ball");

    Step(30);
    Global::AdditionalFlyThingCount = 1;
    // No step is needed: setting a count adds the balls at once, here 1 + 1 = 2. Below, 3 + 1 = 4;
    // dropping the extra leaves a wanted total of 3, yet 4 remain, and a count of 5 then adds one.
    ASSERT_EQ(Balls().size(), 2u);
    Step();
    EXPECT_EQ(Balls()[1]->Object().Position().XY(), HeroChild("BasketBallAbility").Position().XY());
    Global::BasketBallCount = 3;
    EXPECT_EQ(Balls().size(), 4u);
    Global::AdditionalFlyThingCount = 0;
    EXPECT_EQ(Balls().size(), 4u) << "balls are never removed";

    Global::SuperBasketBall = true;
    Global::BasketBallCount = 5;  // one more, made while paired
    Step();
    ASSERT_EQ(Balls().size(), 5u);
    // Covers both the four balls that existed before the paired form and the one made under it.
    for (Ball* ball : Balls()) {
        EXPECT_EQ(ball->Object().LocalScale(), (Vec3{3, 3, 3}));
        EXPECT_EQ(SpriteName(ball->Object()), "weapon_ball_paired");
    }
}

TEST_F(BasketBallTest, ABounceRedrawsOneAxisBySignedNormalComparisonKeepingItsSign) {
    struct Case {
        const char* Wall;
        Vec2 Start, Velocity;
        bool VerticalRedrawn;  // n.x > n.y, with n from the wall toward the ball
        float Kept;            // the other axis, as the physics left it
        float RedrawnSign;
    };
    // The comparison uses signed components, so opposite walls redraw different axes. Right: -1 >
    // 0 is false, so x is redrawn and y stays 3. Left: 1 > 0 is true, so y is redrawn and x stays
    // at the reflected 12. RedrawnSign is the sign after the reflection, which is why it is
    // negative at the right and top walls.
    const Case cases[] = {
        {"right, n = (-1, 0)", {8.7f, 0}, {12, 3}, false, 3, -1},
        {"left, n = (1, 0)", {-8.7f, 0}, {-12, 3}, true, 12, 1},
        {"top, n = (0, -1)", {0, 4.5f}, {3, 12}, true, 3, -1},
        {"bottom, n = (0, 1)", {0, -4.5f}, {3, -12}, false, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Wall);
        // A fresh launch with the same seed for each wall, so no ball or spin carries over from
        // the case before.
        LaunchArena(3);
        Ball& ball = FirstBall();
        Step();
        ASSERT_EQ(CameraAt(), (Vec2{0, 0})) << "the camera stands still";
        ball.Object().SetPosition({c.Start, 0});
        ball.SelfRigidbody2D->SetVelocity(c.Velocity);
        // Read after the ball is placed, so the wait ends at the bounce this case set up.
        int bounces = Played("Ball");
        ASSERT_TRUE(Host().StepUntil([&] { return Played("Ball") > bounces; }, 20));
        Vec2 v = VelocityOf(ball);
        float kept = c.VerticalRedrawn ? v.x : v.y;
        float redrawn = c.VerticalRedrawn ? v.y : v.x;
        EXPECT_NEAR(kept, c.Kept, 1e-2f);
        EXPECT_TRUE(RedrawnSize(redrawn)) << redrawn;
        EXPECT_GT(redrawn * c.RedrawnSign, 0);
        float spin = ball.SelfRigidbody2D->AngularVelocity();
        EXPECT_LE(std::fabs(spin), 360.0f);
        EXPECT_NE(spin, 0.0f);
    }
}

TEST_F(BasketBallTest, WithTheCameraStillABallKeepsBouncingInsideTheScreenAtTheDrawnSpeeds) {
    Ball& ball = FirstBall();
    int bounces = Played("Ball");
    for (int frame = 0; frame < 900; ++frame) {
        Step();
        ASSERT_TRUE(Inside(ball, {0, 0}, 0.02f)) << "frame " << frame;
        // Velocities are checked just after a bounce.
        if (Played("Ball") == bounces) continue;
        bounces = Played("Ball");
        Vec2 v = VelocityOf(ball);
        // One axis is enough, because a bounce redraws just one and the other may still carry a
        // starting speed below 4.
        EXPECT_TRUE(RedrawnSize(v.x) || RedrawnSize(v.y)) << "frame " << frame;
    }
    // Keeps the loop from passing without having checked enough bounces.
    EXPECT_GT(bounces, 10);
    EXPECT_EQ(CameraAt(), (Vec2{0, 0}));
}

TEST_F(BasketBallTest, TheWallsFollowAJumpingCameraByVelocitySoAFastBallStaysInside) {
    Global::BasketBallSpeed = 30;  // up to 48 units a second after a bounce
    Ball& ball = FirstBall();
    Step(20);
    Hero().Object().Destroy();  // the camera stands wherever it is put
    Step();
    GameObject& camera = Camera::Main(GetWorld())->Object();
    GameObject* edge = &GetWorld().FindFirst<EdgeCollider2D>()->Object();
    for (int frame = 0; frame < 120; ++frame) {
        // Jumps of 1.5 units a frame, to the right and then up.
        Vec3 c = camera.Position();
        camera.SetPosition(frame < 60 ? Vec3{c.x + 1.5f, c.y, c.z} : Vec3{c.x, c.y + 1.5f, c.z});
        // The edge may trail the camera by two jumps, 2 * 1.5 = 3 units, so the ball is measured
        // against the edge's own position and not the camera's.
        Step();
        // The jump made between frames is followed from the next step on.
        EXPECT_LE((edge->Position().XY() - CameraAt()).Length(), 2 * 1.5f + 1e-3f) << "frame " << frame;
        ASSERT_TRUE(Inside(ball, edge->Position().XY(), 0.05f)) << "frame " << frame;
    }
    // Sixty jumps of 1.5 carry the camera 90 units to the right.
    EXPECT_GT(CameraAt().x, 80.0f);
}

}  // namespace
}  // namespace Brackenholt::Testing
