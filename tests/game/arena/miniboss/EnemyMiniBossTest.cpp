/*
 * Spawns the mini-boss from its template in a running scene and steps the game frame by frame,
 * reading its state, velocity, colour and hit points. The first tests follow its cycle: it walks
 * to the hero, stands blinking, dashes, rests and follows again, with the aim taken as the dash
 * starts and a time limit when something blocks it. The later ones cover what can hurt it, what
 * its death leaves behind, and which of its numbers a wave scales. Times are counted in frames at
 * 60 a second, while distances allow for one physics step of 0.02 seconds.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "abilities/Ball.h"
#include "abilities/BasketBallAbility.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyMiniBoss.h"
#include "game/abilities/arsenal/ArsenalScene.h"
#include "pickups/Bomb.h"
#include "pickups/TreasureChest.h"
#include "platform/content/ContentLoader.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt::Testing {
namespace {

using States = EnemyMiniBoss::States;

class EnemyMiniBossTest : public ArsenalScene {
protected:
    // The reference points into an object the world owns, so it must not be used once the boss has
    // died; a test that goes past the death takes a handle first.
    EnemyMiniBoss& SpawnBoss(Vec2 at) {
        return *Host().SpawnTemplate("MiniBoss", at).GetComponent<EnemyMiniBoss>();
    }
    static States StateOf(const EnemyMiniBoss& boss) { return boss.FSM.CurrentStateId(); }
    static Vec2 At(const EnemyMiniBoss& boss) { return boss.Object().Position().XY(); }
    static Vec2 VelocityOf(const EnemyMiniBoss& boss) { return boss.SelfRigidbody2D->Velocity(); }
    /// Steps until the boss is in the state; returns the frames it took.
    int StepUntilState(EnemyMiniBoss& boss, States state, int maxFrames) {
        // Stays 0 when the boss is already in the state. The limit keeps a boss that never gets
        // there from hanging the test.
        int frames = 0;
        while (StateOf(boss) != state && frames < maxFrames) {
            Step();
            ++frames;
        }
        // Not fatal: after a miss the test goes on, and the returned count equals the limit.
        EXPECT_EQ(StateOf(boss), state) << "after " << frames << " frames";
        return frames;
    }
    /// The hero's own collider steps aside, so that a dash through its position runs free.
    void HeroGhost() {
        // Only collisions go: the hero's position remains, and the boss still follows and aims at
        // it.
        for (Collider2D* c : Hero().Object().GetComponents<Collider2D>()) c->SetEnabled(false);
        Hero().HurtBox->SetEnabled(false);
    }
};

TEST_F(EnemyMiniBossTest, FollowsUntilFifteenAwayBlinksFor180FramesDashesTwentyAndRests) {
    HeroGhost();
    EnemyMiniBoss& boss = SpawnBoss({20, 0});
    Step();
    EXPECT_EQ(EnemyGenerator::EnemyCount.Value(), 1) << "it counts as an enemy";
    EXPECT_EQ(StateOf(boss), States::FlowingPlayer);
    Step(30);
    EXPECT_NEAR(VelocityOf(boss).x, -2, 1e-4f) << "walks at MovementSpeed";
    EXPECT_NEAR(VelocityOf(boss).y, 0, 1e-4f);

    // With the hero at the origin, 5 units at 2 a second take about 150 frames, of which 31 have
    // run, so 200 leaves room.
    StepUntilState(boss, States::Warning, 200);
    EXPECT_LE((At(boss) - HeroAt()).Length(), 15.0f);
    // The boss checks its distance between moves, so it may pass the line by one step: 2 units a
    // second for 0.02 seconds is 0.04.
    EXPECT_GT((At(boss) - HeroAt()).Length(), 15.0f - 2 * 0.02f - 1e-3f) << "within a step of the line";
    Vec2 stoppedAt = At(boss);

    // The blink, one entry per frame update of the warning: the phases the game names.
    std::vector<bool> red;
    // Entry n - 1 holds update n, which is why this sample is taken before the first step of the
    // loop.
    red.push_back(boss.Sprite->Color == Color::Red());  // update 1 ran in the frame of the change
    while (StateOf(boss) == States::Warning && red.size() < 200) {
        EXPECT_EQ(VelocityOf(boss), (Vec2{0, 0}));
        Step();
        if (StateOf(boss) == States::Warning) red.push_back(boss.Sprite->Color == Color::Red());
    }
    // Fatal on purpose, since the phases below index into the list. The update that starts the
    // dash leaves the warning and is not recorded, hence 179 and not 180.
    ASSERT_EQ(red.size(), 179u) << "the 180th update changes to the dash";
    auto phase = [&](int from, int to, bool isRed) {
        for (int n = from; n <= to; ++n) EXPECT_EQ(red[static_cast<std::size_t>(n - 1)], isRed) << "n = " << n;
    };
    // The phases last 18, 15, 14, 12, 10 and 8 updates, so the blinking quickens. Changing one
    // length shifts all the later bounds.
    phase(1, 18, true);
    phase(19, 33, false);
    phase(34, 47, true);
    phase(48, 59, false);
    phase(60, 69, true);
    phase(70, 77, false);
    EXPECT_EQ(At(boss), stoppedAt) << "it stood still while warning";

    ASSERT_EQ(StateOf(boss), States::Dash);
    EXPECT_EQ(boss.Sprite->Color, Color::White()) << "the warning's end leaves it white";
    // The boss may have moved already, but along its aim, so the direction from here to the hero
    // is still the one it took.
    Vec2 aim = (HeroAt() - At(boss)).Normalized();
    EXPECT_NEAR(VelocityOf(boss).x, aim.x * 15, 1e-3f);
    EXPECT_NEAR(VelocityOf(boss).y, aim.y * 15, 1e-3f);
    EXPECT_NEAR(boss.DashStartDistanceToPlayer(), (stoppedAt - HeroAt()).Length(), 1e-4f);

    int dashFrames = StepUntilState(boss, States::Wait, 200);
    // 20 units at 15 a second are 1.33 seconds, or 80 frames; the tolerance of 0.05 is 3 frames.
    EXPECT_NEAR(static_cast<float>(dashFrames) / 60.0f, 20.0f / 15.0f, 0.05f);
    float travelled = (At(boss) - stoppedAt).Length();
    // The dash ends at the first check that finds it 5 beyond its starting distance, so it
    // overshoots by less than one step: 15 times 0.02 is 0.3.
    EXPECT_GE(travelled, boss.DashStartDistanceToPlayer() + 5);
    EXPECT_LT(travelled, boss.DashStartDistanceToPlayer() + 5 + 15 * 0.02f + 1e-3f);
    EXPECT_NEAR(At(boss).x, HeroAt().x - 5, 0.31f) << "5 beyond the hero's position";
    EXPECT_EQ(VelocityOf(boss), (Vec2{0, 0}));

    int restFrames = StepUntilState(boss, States::FlowingPlayer, 60);
    // Counting from 2 at the first of these frames, the 29th reads 30.
    EXPECT_EQ(restFrames, 29) << "the counter reads 2 at the first update after a change there";
    // Still within 15 of the hero: the next step of following warns again.
    StepUntilState(boss, States::Warning, 3);
}

TEST_F(EnemyMiniBossTest, ADashAimsWhereTheHeroIsAtItsStartWhereverTheHeroWentDuringTheWarning) {
    HeroGhost();
    EnemyMiniBoss& boss = SpawnBoss({14, 0});
    // At 14 it is already inside the 15 at which it warns, so only a few frames are needed.
    StepUntilState(boss, States::Warning, 10);
    Hero().Object().SetPosition({0, -4, 0});
    Step(60);
    Hero().Object().SetPosition({-3, 4, 0});  // far off: the warning is not cut short or drawn out
    // The first update ran in the frame that entered the warning, so 179 more steps reach the
    // 180th; the 60 already taken are added back.
    int frames = 60 + StepUntilState(boss, States::Dash, 200);
    EXPECT_EQ(frames, 179) << "the 180th update of the warning dashes";
    Vec2 aim = (Vec2{-3, 4} - At(boss)).Normalized();
    EXPECT_NEAR(VelocityOf(boss).x, aim.x * 15, 1e-3f);
    EXPECT_NEAR(VelocityOf(boss).y, aim.y * 15, 1e-3f);
}

TEST_F(EnemyMiniBossTest, ABlockedDashGivesUpAfterThreeSecondsAndRests) {
    HeroGhost();
    EnemyMiniBoss& boss = SpawnBoss({10, 0});
    // A solid block on the enemies' layer, between the boss and the hero.
    GameObject* block = GetWorld().CreateObject("Block");
    block->SetLayer(GetEngine().Layers().IndexOf("Enemy"));
    // With its size of 1 by 6 the block spans x from 5.5 to 6.5 and y from -2 to 4, right across a
    // dash along y = 0.
    block->SetPosition({6, 1, 0});
    block->AddComponent<BoxCollider2D>()->SetSize({1, 6});
    StepUntilState(boss, States::Dash, 400);
    // Read while the dash is under way; it is the yardstick for how far the boss got from its
    // start.
    float distance = boss.DashStartDistanceToPlayer();
    int frames = StepUntilState(boss, States::Wait, 400);
    EXPECT_NEAR(static_cast<float>(frames), EnemyMiniBoss::MaxDashSeconds * 60, 2);
    EXPECT_LT((At(boss) - boss.DashStartPos().XY()).Length(), distance) << "it never got past the block";
    StepUntilState(boss, States::FlowingPlayer, 40);
}

TEST_F(EnemyMiniBossTest, TheOtherWeaponsAndTheBombPassItBy) {
    EnemyMiniBoss& boss = SpawnBoss({2.5f, -1});
    boss.SelfRigidbody2D->SetBodyType(RigidbodyType::Static);  // stays across the ring and the knife's line
    Enemy& near = PinnedEnemy({-1.5f, -1.2f}, "Slime");  // in the sword's reach and the ring's path
    Enemy& behind = PinnedEnemy({6, -1.5f}, "Slime");    // a knife for it flies through the boss
    Global::SimpleKnifeCount = 2;
    Global::RotateSwordSpeed = 6;
    Global::SimpleSwordUnlocked = true;
    Global::SimpleKnifeUnlocked = true;
    Global::RotateSwordUnlocked = true;
    // Gathered after every step, because the hurt window is short and a hit could come and go
    // unseen before the end.
    bool hurt = false;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        hurt = hurt || boss.IgnoringHurt();
    }
    EXPECT_GT(DamageTaken(near), 0) << "the weapons were at work";
    EXPECT_EQ(DamageTaken(behind), 0) << "its knives were used up on the boss, which took nothing";
    // The baseline for the blast, so that what the weapons did before it does not count.
    float behindBefore = DamageTaken(behind);
    Bomb::Execute();
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        hurt = hurt || boss.IgnoringHurt();
    }
    EXPECT_GT(DamageTaken(behind), behindBefore) << "the blast reached the enemies";
    EXPECT_FALSE(hurt);
    // 50 is the template's full value, the same that a scale of 2 turns into 100 below.
    EXPECT_EQ(boss.HP, 50);
}

TEST_F(EnemyMiniBossTest, TheBallHurtsItAndItDiesIntoATreasureChestAloneUnderMusicOfItsOwn) {
    EnemyMiniBoss& boss = SpawnBoss({3, -1});
    EnemyMiniBoss& second = SpawnBoss({-8, 6});
    second.SelfRigidbody2D->SetBodyType(RigidbodyType::Static);
    Step();
    EXPECT_EQ(Host().Sounds().Music(), "Boss");
    boss.SelfRigidbody2D->SetBodyType(RigidbodyType::Static);
    Global::BasketBallUnlocked = true;
    ASSERT_TRUE(Host().StepUntil([&] { return !HeroChild("BasketBallAbility").GetComponent<BasketBallAbility>()->Balls().empty(); }, 5));
    Ball& ball = *HeroChild("BasketBallAbility").GetComponent<BasketBallAbility>()->Balls().front();
    Step(2);
    EXPECT_EQ(EnemyGenerator::EnemyCount.Value(), 2);
    // The ball is set to the left of the boss and sent at it, so the hit does not hang on where it
    // happened to bounce.
    ball.Object().SetPosition({-2, 0.15f, 0});
    ball.SelfRigidbody2D->SetVelocity({12, 0});
    ASSERT_TRUE(Host().StepUntil([&] { return boss.IgnoringHurt(); }, 60));
    // The hurt window of 0.2 seconds is 12 frames; one more is sure to be past it, and the damage
    // has landed by then.
    Step(13);
    EXPECT_FALSE(boss.IgnoringHurt());
    EXPECT_GE(boss.HP, 44);
    EXPECT_LE(boss.HP, 46);
    EXPECT_EQ(Requests("Hit"), 1);

    // Within its hurt window a second hit is lost; the first lands 0.2 s later.
    ball.Object().SetPosition({-30, 0, 0});
    // The ball is out of the way, so the next hits are those made by hand. With 4 hit points left,
    // a single hit of 5 kills.
    boss.HP = 4;
    boss.Hurt(5, false, false);
    Step(6);
    // Six frames are half the window, so this hit falls inside it. The count of 2 is the ball's
    // hit and the first one by hand.
    boss.Hurt(5, false, false);
    EXPECT_EQ(Requests("Hit"), 2);
    // Position and handle are taken while the boss lives; the reference is of no use after the
    // next steps.
    Vec3 at = boss.Object().Position();
    ObjectHandle handle = boss.Object().Handle();
    Step(12);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(EnemyGenerator::EnemyCount.Value(), 1);
    EXPECT_EQ(Host().Sounds().Music(), "Boss") << "another boss still lives";
    std::vector<TreasureChest*> chests = GetWorld().FindAll<TreasureChest>();
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests.front()->Object().Position(), at);
    EXPECT_EQ(Requests("EnemyDie"), 0) << "no death sound";
    EXPECT_TRUE(RootsNamed("EnemyDieFx").empty()) << "no dissolve";
    // The last boss's fall gives the run its own music back.
    second.HP = 0;
    // Setting the hit points to zero is enough: death follows from the value, without a hit or its
    // window.
    Step(2);
    EXPECT_EQ(Host().Sounds().Music(), "Run");
}

TEST_F(EnemyMiniBossTest, AWaveScalesItsHitPointsAndWalkingSpeedButNotItsDash) {
    // 30 away keeps it walking for the whole first half, well clear of the warning distance.
    EnemyMiniBoss& boss = SpawnBoss({30, 0});
    boss.SetHPScale(2);
    boss.SetSpeedScale(1.5f);
    EXPECT_EQ(boss.HP, 100);
    Step(10);
    // 2 times 1.5; the dash further down stays at 15 and does not become 22.5.
    EXPECT_NEAR(VelocityOf(boss).x, -3, 1e-4f);
    HeroGhost();
    boss.Object().SetPosition({14, 0, 0});
    StepUntilState(boss, States::Dash, 200);
    EXPECT_NEAR(VelocityOf(boss).Length(), 15, 1e-3f);
}

}  // namespace
}  // namespace Brackenholt::Testing
