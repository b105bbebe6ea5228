/*
 * Steers the hero with scripted touches and checks movement, animation, footsteps, hit points and
 * the end of the run. A touch is scheduled for coming frames and takes effect only as the scene is
 * stepped: the press sets an anchor, and a later offset from it gives the direction but not the
 * speed. Sounds are judged from the host's records, which tell requested, played and stopped
 * apart. Contact tests let slimes walk into the hero and wait for the hit points to change, up to
 * the game-over panel and the stopped clock.
 */
#include <cmath>

#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/UiImage.h"
#include "scenarios/arena/ArenaScene.h"

namespace Brackenholt::Testing {
namespace {

class PlayerScenario : public ArenaScene {
protected:
    const Vec2 kTouch{960, 540};

    /// Presses at the next frame and holds, moved by `offset` pixels from the frame after.
    void HoldDrag(Vec2 offset) {
        // Press and move go into consecutive frames, because the hero steers by the offset from
        // where the touch began. The pointer stays down until Release() is scheduled.
        std::uint64_t frame = NextFrame();
        Script().PointerDown(frame, kTouch).PointerMove(frame + 1, kTouch + offset);
    }
    // Lifts at the starting point and not where the drag ended.
    void Release() { Script().PointerUp(NextFrame(), kTouch); }
    int WalkStops() {
        int n = 0;
        for (const SoundRecord& r : Host().Sounds().Records())
            n += r.Name == "Walk" && r.What == SoundRecord::Kind::Stopped;
        return n;
    }
};

TEST_F(PlayerScenario, ADragMovesTheHeroAtFullSpeedInItsDirectionWithEasedVelocity) {
    struct Case {
        Vec2 OffsetPixels;  // screen pixels, y down
        float SpeedRate;
        Vec2 Direction;  // world, y up
        const char* WalkState;
    };
    // Directions are unit vectors with y turned over: (-30, 40) has length 50, which gives (-0.6,
    // 0.8) on the screen and (-0.6, -0.8) in the world.
    const Case cases[] = {
        {{1, 0}, 1.0f, {1, 0}, "PlayerWalkRight"},            // one pixel is enough for full speed
        {{-30, 40}, 1.0f, {-0.6f, -0.8f}, "PlayerWalkLeft"},  // down the screen is down the world
        {{0, -300}, 1.0f, {0, 1}, "PlayerWalkRight"},         // straight up keeps the facing
        {{200, 0}, 1.5f, {1, 0}, "PlayerWalkRight"},
    };
    // Each case launches the scene anew; the exact sound counts below depend on starting from
    // none.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag (" << c.OffsetPixels.x << ", " << c.OffsetPixels.y << ")");
        LaunchWithoutWaves();
        Global::MovementSpeedRate = c.SpeedRate;
        Step();
        Vec3 start = Hero().Object().Position();
        HoldDrag(c.OffsetPixels);
        Step();  // the press: no offset yet
        EXPECT_EQ(HeroVelocity(), (Vec2{0, 0}));
        EXPECT_EQ(Requests("Walk"), 0);

        Step();  // the first frame of the drag eases from rest
        float speed = 5 * c.SpeedRate;
        // Velocity closes a share 1 - exp(-5 * dt) of the gap to its target. With dt a sixtieth of
        // a second that is 8 %, so at rate 1 the first frame reaches about 0.4 of 5.
        float firstFrame = speed * (1 - std::exp(-5 * kFrame));
        EXPECT_NEAR(HeroVelocity().x, c.Direction.x * firstFrame, 1e-4f);
        EXPECT_NEAR(HeroVelocity().y, c.Direction.y * firstFrame, 1e-4f);
        EXPECT_NEAR(Hero().TargetVelocity().Length(), speed, 1e-4f);
        EXPECT_EQ(Played("Walk"), 1);
        EXPECT_EQ(Hero().Sprite->CurrentState(), c.WalkState);

        // After two seconds the remaining gap is exp(-10), far below the tolerance of 0.2 %.
        Step(120);
        EXPECT_NEAR(HeroVelocity().x, c.Direction.x * speed, 2e-3f * speed);
        EXPECT_NEAR(HeroVelocity().y, c.Direction.y * speed, 2e-3f * speed);
        Vec2 moved = (Hero().Object().Position() - start).XY();
        // Easing in costs about a fifth of a second of travel, so two seconds cover nearly 1.8
        // times the speed; 1.5 leaves room.
        EXPECT_GT(moved.Length(), speed * 1.5f);
        EXPECT_NEAR(moved.Normalized().x, c.Direction.x, 1e-3f);
        EXPECT_NEAR(moved.Normalized().y, c.Direction.y, 1e-3f);
        EXPECT_EQ(Requests("Walk"), 1) << "one footstep loop for the whole drag";

        Release();
        Step();  // the release frame keeps the old target
        float atRelease = HeroVelocity().Length();
        EXPECT_GT(atRelease, speed * 0.99f);
        // The footsteps stop in the release frame itself, one frame before the hero starts to slow
        // down.
        EXPECT_EQ(WalkStops(), 1);
        EXPECT_EQ(Host().Sounds().ActiveChannels(), 0);
        Step();
        // From here the target is zero, and each frame keeps exp(-5 / 60), about 92 %, of the
        // velocity.
        EXPECT_NEAR(HeroVelocity().Length(), atRelease * std::exp(-5 * kFrame), 1e-3f);
        EXPECT_EQ(Hero().Sprite->CurrentState(), c.Direction.x < 0 ? "PlayerIdleLeft" : "PlayerIdleRight");
        Step(120);
        EXPECT_LT(HeroVelocity().Length(), 0.02f) << "glides to a stop";
        EXPECT_EQ(Requests("Walk"), 1);
    }
}

TEST_F(PlayerScenario, ATapWithoutMovingNeverMovesTheHeroNorStartsTheFootsteps) {
    LaunchWithoutWaves();
    Step();
    Vec3 start = Hero().Object().Position();
    Script().Tap(NextFrame(), kTouch);
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_EQ(HeroVelocity(), (Vec2{0, 0}));
    }
    EXPECT_EQ(Hero().Object().Position(), start);
    EXPECT_EQ(Requests("Walk"), 0);
    EXPECT_EQ(Hero().Sprite->CurrentState(), "PlayerIdleRight");
}

TEST_F(PlayerScenario, WhilePausedTheDragAnimatesAndStepsButTheHeroStaysPut) {
    LaunchWithoutWaves();
    Step();
    // Time scale 0 holds back movement only: the drag is still read, and the walk state and the
    // footstep sound still follow it.
    GetEngine().GetTime().SetTimeScale(0);
    Vec3 start = Hero().Object().Position();
    HoldDrag({-50, 0});
    Step(30);
    EXPECT_EQ(Played("Walk"), 1);
    EXPECT_EQ(Hero().Sprite->CurrentState(), "PlayerWalkLeft");
    EXPECT_EQ(HeroVelocity(), (Vec2{0, 0}));
    EXPECT_EQ(Hero().Object().Position(), start);
}

TEST_F(PlayerScenario, EachNewEnemyHurtBoxContactCostsOneHitPointAndTheLastOpensGameOver) {
    LaunchWithoutWaves();
    Step();
    // Gives up after 600 frames, ten seconds, so a contact that never happens fails the test and
    // does not hang it.
    auto waitForHP = [this](int hp) { return Host().StepUntil([hp] { return Global::HP.Value() == hp; }, 600); };

    // An owner that is not tagged "Enemy" touches the hero for free.
    Enemy& stranger = SpawnEnemy("Slime", {3, 0});
    // The tag alone is changed; the slime still chases and touches the hero, so the tag must be
    // what makes a contact cost something.
    stranger.Object().SetTag("Untagged");
    Step(240);
    EXPECT_LT(Vec3::Distance(stranger.Object().Position(), Hero().Object().Position()), 1.0f) << "it reached the hero";
    EXPECT_EQ(Global::HP.Value(), 3);
    // Removed so that the hits counted below can come only from the next slime.
    stranger.Object().Destroy();

    Enemy& slime = SpawnEnemy("Slime", {3, 0});
    ASSERT_TRUE(waitForHP(2));
    EXPECT_EQ(Played("Hurt"), 1);
    Step(120);  // it keeps pushing against the hero: a lasting contact costs nothing more
    EXPECT_EQ(Global::HP.Value(), 2);

    // Moving the slime away ends the contact, so its return counts as a new one and costs another
    // point.
    slime.Object().SetPosition(Vec3{3, 0, 0});  // leaves, and comes back
    ASSERT_TRUE(waitForHP(1));
    EXPECT_EQ(Played("Hurt"), 2);
    EXPECT_EQ(Requests("Die"), 0);

    slime.Object().SetPosition(Vec3{-3, 0, 0});
    ObjectHandle hero = Hero().Object().Handle();  // the object itself is gone by the end of the frame
    ASSERT_TRUE(waitForHP(0));
    EXPECT_EQ(Played("Hurt"), 2) << "the last hit plays \"Die\" instead";
    EXPECT_EQ(Played("Die"), 1);
    EXPECT_EQ(Player::Default, nullptr);
    EXPECT_FALSE(hero.IsAlive());
    EXPECT_EQ(Host().Services().Panels->OpenPanelNames(), std::vector<std::string>{"UIGameOverPanel"});
    EXPECT_EQ(GetEngine().GetTime().TimeScale(), 0);
    Step();
    EXPECT_EQ(Requests("Walk"), 0);
}

TEST_F(PlayerScenario, AResetWithTheFingerStillDownWaitsForANewTouch) {
    LaunchWithoutWaves();
    Step();
    HoldDrag({80, 0});
    Step(5);
    ASSERT_EQ(Played("Walk"), 1);
    // Zeroes the anchor while the pointer is still down. Measured from zero, a touch near (1040,
    // 540) would look like a huge drag, so steering has to wait for a new press.
    Hero().InitInput();  // as the pass screen does, the finger still held
    // The scene is not stepped inside this loop, so NextFrame() stays the same and the moves land
    // on thirty consecutive frames. The 31 steps below play all of them.
    for (int i = 1; i <= 30; ++i)
        Script().PointerMove(NextFrame() + static_cast<std::uint64_t>(i), kTouch + Vec2{80.0f + i, 0});
    Step(31);
    EXPECT_EQ(Requests("Walk"), 1) << "steered from the zeroed anchor";
    EXPECT_EQ(Hero().Sprite->CurrentState(), "PlayerIdleRight");

    Release();
    // The release gets a frame of its own, so that the next press is read as a new touch.
    Step();
    HoldDrag({-40, 0});
    Step(3);
    EXPECT_EQ(Requests("Walk"), 2) << "a new touch steers again";
    EXPECT_EQ(Hero().Sprite->CurrentState(), "PlayerWalkLeft");
}

TEST_F(PlayerScenario, TwoEnemiesTouchingInTheDeathStepEndTheRunOnce) {
    LaunchWithoutWaves();
    Step();
    // With one point left and a slime on either side, both can touch in the same physics step. The
    // second contact must neither take the hit points below zero nor open the panel again.
    Global::HP = 1;
    SpawnEnemy("Slime", {0.3f, 0});
    SpawnEnemy("Slime", {-0.3f, 0});
    ASSERT_TRUE(Host().StepUntil([] { return Player::Default == nullptr; }, 60));
    // Three more frames give a repeated death the time to show up in the counts.
    Step(3);
    EXPECT_EQ(Requests("Die"), 1);
    EXPECT_EQ(Global::HP.Value(), 0);
    EXPECT_EQ(Host().Services().Panels->OpenPanelNames(), std::vector<std::string>{"UIGameOverPanel"});
}

TEST_F(PlayerScenario, TheBarShowsHitPointsOverMaximum) {
    LaunchWithoutWaves();
    Step();
    UiImage& bar = *Hero().HPValue.Get();
    EXPECT_FLOAT_EQ(bar.FillAmount, 1.0f);
    // The hero starts with 3 of 3. Raising the maximum gives 3 / 4 = 0.75, then 2 / 4 = 0.5. No
    // step lies between, so the bar has to follow the change of value itself and not a frame
    // update.
    Global::MaxHP = 4;
    EXPECT_FLOAT_EQ(bar.FillAmount, 0.75f);
    Global::HP = 2;
    EXPECT_FLOAT_EQ(bar.FillAmount, 0.5f);
    Global::MaxHP = 0;  // no rule makes it 0; a bad store once did
    // A maximum of zero must give an empty bar and not the result of a division by zero.
    EXPECT_EQ(bar.FillAmount, 0.0f);
}

}  // namespace
}  // namespace Brackenholt::Testing
