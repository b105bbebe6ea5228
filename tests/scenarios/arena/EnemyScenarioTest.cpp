/*
 * Follows enemies from their spawn point through the chase, the hurt window and death, and checks
 * the enemy count kept beside them. Tests of spawning, counting and the hero's death run the real
 * waves with the hero's hit points raised to 1000, so that contacts do not end the run; the others
 * launch without waves and place single slimes. Hurt() shows its number and stops the enemy at
 * once but takes the hit points off only when the window closes, about twelve frames later, so the
 * number of steps after a hit decides what a test may expect.
 */
#include <cmath>
#include <map>
#include <set>

#include "arena/CameraController.h"
#include "arena/HitHurtBox.h"
#include "effects/Dissolve.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "scenarios/arena/ArenaScene.h"
#include "settings/Accessibility.h"

namespace Brackenholt::Testing {
namespace {

class EnemyScenario : public ArenaScene {
protected:
    HitHurtBox& BoxOf(Enemy& e) { return *e.Object().FindChild("HurtBox")->GetComponent<HitHurtBox>(); }
    // Reads the collider itself and not InScreen(), so a test can check that the two agree.
    bool BoxCollides(Enemy& e) { return BoxOf(e).Object().GetComponent<CircleCollider2D>()->IsEnabled(); }
    /// The damage numbers on show, in the order they were made.
    std::vector<Text*> Numbers() {
        std::vector<Text*> out;
        // Picked by place in the tree: a number's Text has the number as parent and the controller
        // as grandparent. The null checks pass over Texts too near the root to have both.
        for (Text* t : GetWorld().FindAll<Text>())
            if (t->Object().Parent() && t->Object().Parent()->Parent() &&
                t->Object().Parent()->Parent()->Name() == "FloatingTextController")
                out.push_back(t);
        return out;
    }
};

TEST_F(EnemyScenario, EnemiesAppearOnlyOnTheBorderOfTheSpawnRectangleAndChaseTheHero) {
    Launch();
    Global::HP = 1000;           // the hero stands still and takes every contact
    std::map<Enemy*, int> seen;  // the frame each enemy was first seen
    int checkedChase = 0;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        Step();
        Vec3 lb = CameraController::LBTrans()->Position(), rt = CameraController::RTTrans()->Position();
        Vec3 hero = Hero().Object().Position();
        std::vector<Enemy*> enemies = Enemies();
        for (Enemy* e : enemies) {
            Vec3 p = e->Object().Position();
            // emplace succeeds only the first time an enemy is met, so the border is checked once
            // for each. The comparison with the markers is exact: the enemy must be seen before it
            // has moved.
            if (seen.emplace(e, frame).second) {
                bool onVertical = (p.x == lb.x || p.x == rt.x) && p.y >= lb.y && p.y <= rt.y;
                bool onHorizontal = (p.y == lb.y || p.y == rt.y) && p.x >= lb.x && p.x <= rt.x;
                EXPECT_TRUE(onVertical || onHorizontal) << "spawned at (" << p.x << ", " << p.y << ")";
                EXPECT_FALSE(BoxOf(*e).InScreen());
                continue;
            }
            // After its first physics steps, in open ground (nothing near to push it aside),
            // it heads straight for the hero.
            bool open = frame - seen[e] >= 3 && Vec3::Distance(p, hero) > 2;
            for (Enemy* other : enemies)
                open = open && (other == e || Vec3::Distance(p, other->Object().Position()) > 1.5f);
            if (!open) continue;
            // The hero stands still, so an enemy walking straight at it keeps the same direction
            // before and after its move, and the velocity can be compared with the position read
            // after the step.
            Vec2 v = e->SelfRigidbody2D->Velocity();
            Vec2 towards = (hero - p).XY().Normalized() * e->MovementSpeed;
            EXPECT_NEAR(v.x, towards.x, 1e-3f);
            EXPECT_NEAR(v.y, towards.y, 1e-3f);
            ++checkedChase;
        }
    }
    // Without these lower limits the test would pass even if nothing spawned or no enemy was ever
    // in open ground.
    EXPECT_GT(seen.size(), 30u);
    EXPECT_GT(checkedChase, 1000);
}

TEST_F(EnemyScenario, AnEnemyOffScreenTakesPartInNoContact) {
    LaunchWithoutWaves();
    Step();
    // The view reaches 9.6 to the right of its centre, so x = 12 starts outside it and the slime
    // has to walk in.
    Enemy& slime = SpawnEnemy("Slime", {12, 0});
    Step();
    EXPECT_FALSE(BoxOf(slime).InScreen());
    EXPECT_FALSE(BoxCollides(slime));
    ASSERT_TRUE(Host().StepUntil([&] { return BoxOf(slime).InScreen(); }, 120));
    EXPECT_TRUE(BoxCollides(slime));
    EXPECT_LT(slime.Object().Position().x, 10.5f) << "in view";

    slime.Object().SetPosition(Vec3{-30, 0, 0});
    Step();
    EXPECT_FALSE(BoxOf(slime).InScreen());
    EXPECT_FALSE(BoxCollides(slime));
}

TEST_F(EnemyScenario, HitsInsideTheHurtWindowAreLostAndTheDamageLandsAtItsEnd) {
    LaunchWithoutWaves();
    Step();
    Enemy& slime = SpawnEnemy("Slime", {5, 0});
    Step(2);
    ASSERT_FLOAT_EQ(slime.HP, 3);
    ASSERT_GT(slime.SelfRigidbody2D->Velocity().Length(), 1.0f);

    slime.Hurt(1, false, false);
    EXPECT_EQ(slime.Sprite->Color, Accessibility::HurtTint());
    EXPECT_EQ(slime.SelfRigidbody2D->Velocity(), (Vec2{0, 0}));
    // Six frames are half of the window, so the next hit arrives while it is still open.
    Step(6);  // 0.1 s later
    slime.Hurt(1, false, false);
    // One number and one "Hit" for two calls: the second hit leaves no trace at all.
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_EQ(Numbers()[0]->GetText(), "1");
    EXPECT_EQ(Requests("Hit"), 1);
    EXPECT_FLOAT_EQ(slime.HP, 3) << "the damage waits for the window's end";
    EXPECT_EQ(slime.SelfRigidbody2D->Velocity(), (Vec2{0, 0})) << "no steering while hurt";

    // Twelve frames after the first hit, 3 - 1 = 2. Had the second hit counted, 1 would be left.
    Step(6);
    EXPECT_FLOAT_EQ(slime.HP, 2);
    EXPECT_EQ(slime.Sprite->Color, Color::White());
    Step(2);
    EXPECT_GT(slime.SelfRigidbody2D->Velocity().Length(), 1.0f) << "it chases again";

    // force goes through an open window
    slime.Hurt(1, false, true);
    // The second argument of Hurt() forces the hit and the third marks it critical. The call above
    // opens a new window with a critical hit, and this one goes through it. The number from the
    // first hit is still on show, hence three in all, with the critical one at index 1.
    slime.Hurt(1, true, false);
    EXPECT_EQ(Numbers().size(), 3u);
    EXPECT_EQ(Numbers()[1]->GetColor(), Color::Red()) << "critical";
    EXPECT_NE(Numbers()[2]->GetColor(), Color::Red());
}

TEST_F(EnemyScenario, ARoundedNumberShowsAtOnceAndTheEnemyDiesWithEffectAndSoundWhenHPRunsOut) {
    LaunchWithoutWaves();
    Step();
    Enemy& slime = SpawnEnemy("Slime", {5, 0});
    Step(2);
    ASSERT_EQ(EnemyGenerator::EnemyCount.Value(), 1);

    // Only the text is rounded: it says "3", but 2.6 is taken off, which leaves 0.4.
    slime.Hurt(2.6f, false, false);
    EXPECT_EQ(Numbers().back()->GetText(), "3");
    Step(13);
    EXPECT_NEAR(slime.HP, 0.4f, 1e-5f);
    ASSERT_FALSE(slime.Object().IsDestroyed()) << "it lives";

    slime.Hurt(1, false, false);
    // Handle, colour and position are copied now, because the enemy is destroyed during the steps
    // that follow.
    GameObject* object = &slime.Object();
    ObjectHandle handle = object->Handle();
    Color dissolveColor = slime.DissolveColor;
    Vec3 diedAt = object->Position();
    // Still alive after twelve frames and dead after fourteen; which of the last two ends it is
    // left open.
    Step(12);
    EXPECT_TRUE(handle.IsAlive()) << "its red flash ends first";
    EXPECT_EQ(Played("EnemyDie"), 0);
    Step(2);
    EXPECT_EQ(EnemyGenerator::EnemyCount.Value(), 0);
    EXPECT_EQ(Enemies().size(), 0u);
    EXPECT_EQ(Played("EnemyDie"), 1);
    std::vector<Dissolve*> effects = GetWorld().FindAll<Dissolve>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->Object().Position().x, diedAt.x, 1e-4f);
    EXPECT_NEAR(effects[0]->Object().Position().y, diedAt.y, 1e-4f);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(effects[0]->DissolveColor, dissolveColor);
}

TEST_F(EnemyScenario, AnEnemyDestroyedInItsHurtWindowNeverAppliesTheDamage) {
    LaunchWithoutWaves();
    Step();
    Enemy& a = SpawnEnemy("Slime", {5, 0});
    Enemy& b = SpawnEnemy("Slime", {-5, 0});
    Step(2);
    // Five is more than the slime's 3 hit points, so either hit would kill once its window ends.
    a.Hurt(5, false, false);
    b.Hurt(5, false, false);
    a.Object().Destroy();
    ObjectHandle bHandle = b.Object().Handle();
    Step(20);
    EXPECT_FALSE(bHandle.IsAlive()) << "b died of the same hit";
    EXPECT_EQ(Played("EnemyDie"), 1) << "a, destroyed before its window ended, did not die again";
    // An effect lasts half a second, so the one from b is still there after these twenty frames.
    EXPECT_EQ(GetWorld().FindAll<Dissolve>().size(), 1u);
}

TEST_F(EnemyScenario, TheCountEqualsTheEnemiesThatStartedAndAreNotDestroyed) {
    Launch();
    Global::HP = 1000;
    std::set<Enemy*> before;
    int killed = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        std::vector<Enemy*> alive = Enemies();
        // Two ways of leaving are mixed: a forced hit of 100 every 40 frames, which kills when its
        // window ends, and a plain Destroy() every 90 frames, which skips the death. The count has
        // to come down for both.
        if (frame % 40 == 0 && !alive.empty()) {
            alive.front()->Hurt(100, true, false);
            ++killed;
        }
        if (frame % 90 == 0 && alive.size() > 1) alive.back()->Object().Destroy();
        Step();
        std::vector<Enemy*> now = Enemies();
        std::size_t madeThisFrame = 0;
        // An enemy made in this step has not started yet and is not counted. With five known
        // enemies and one new one, now holds 6, madeThisFrame is 1 and the count must be 5.
        for (Enemy* e : now) madeThisFrame += before.count(e) == 0;
        ASSERT_EQ(EnemyGenerator::EnemyCount.Value(), static_cast<int>(now.size() - madeThisFrame))
            << "frame " << frame;
        // Updated after the check, so that this step's new enemies are expected in the count from
        // the next one on.
        before = std::set<Enemy*>(now.begin(), now.end());
    }
    EXPECT_GT(killed, 30);
}

TEST_F(EnemyScenario, WhenTheHeroDiesEveryEnemyStopsOnItsNextPhysicsStep) {
    Launch();
    Global::HP = 1000;
    Step(8 * 60);
    ASSERT_GT(Enemies().size(), 4u);
    Hero().Object().Destroy();
    // Two frames give the enemies a physics step after the hero is gone.
    Step(2);
    for (Enemy* e : Enemies()) EXPECT_LT(e->SelfRigidbody2D->Velocity().Length(), 1e-3f);
}

}  // namespace
}  // namespace Brackenholt::Testing
