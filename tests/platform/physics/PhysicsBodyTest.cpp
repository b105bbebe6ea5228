#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {
namespace {

// The test framework constructs a new fixture for each test, so changed gravity, time scale or
// leftover objects do not carry over.
class PhysicsBodyTest : public ::testing::Test {
protected:
    Engine mEngine;
    // Members initialise in declaration order, and both references are taken from mEngine, so it
    // must stay declared above them.
    PhysicsWorld& mPhysics = PhysicsWorld::Install(mEngine);
    World& mWorld = mEngine.GetWorld();

    void Steps(int n) {
        for (int i = 0; i < n; ++i) mEngine.RunFrame(Time::FixedDeltaTime);
    }

    Rigidbody2D* Ball(Vec2 at, RigidbodyType type = RigidbodyType::Dynamic) {
        GameObject* o = mWorld.CreateObject("ball");
        // The non-zero depth lets a test notice if a physics step overwrites z, which a 2D body
        // does not have.
        o->SetLocalPosition({at.x, at.y, 3});
        o->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
};

TEST_F(PhysicsBodyTest, VelocityRoundTripMovesTheObject) {
    EXPECT_EQ(mPhysics.Gravity(), Vec2(0, 0));
    Rigidbody2D* rb = Ball({1, 2});
    rb->SetVelocity({3, -4});
    rb->SetAngularVelocity(90);
    EXPECT_EQ(rb->Velocity(), Vec2(3, -4));  // before the body is built
    Steps(50);                               // one second
    GameObject& o = rb->Object();
    // One second of travel: x is 1 + 3 = 4 and y is 2 - 4 = -2.
    EXPECT_NEAR(o.Position().x, 4, 1e-3f);
    EXPECT_NEAR(o.Position().y, -2, 1e-3f);
    EXPECT_EQ(o.Position().z, 3);  // depth is the object's own
    EXPECT_NEAR(o.Rotation(), 90, 0.01f);
    EXPECT_NEAR(rb->Velocity().x, 3, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity(), 90, 1e-3f);
    // This time the body already exists, so the setter and getter must agree without a step in
    // between.
    rb->SetVelocity({0, 1});
    EXPECT_EQ(rb->Velocity(), Vec2(0, 1));
    Steps(50);
    EXPECT_NEAR(o.Position().x, 4, 1e-3f);
    EXPECT_NEAR(o.Position().y, -1, 1e-3f);
}

// Each scale is in its content range, but nested they multiply: the shape stops at a size
// whose mass Box2D can still hold (past it, building the body asserts and aborts).
TEST_F(PhysicsBodyTest, NestedScalesBuildABodyOfBoundedSize) {
    GameObject* inner = nullptr;
    for (int level = 0; level < 6; ++level) {  // a radius of 1e21: its area is past the float range
        inner = mWorld.CreateObject("level", inner);
        inner->SetLocalScale({1000, 1000, 1});
    }
    inner->AddComponent<CircleCollider2D>()->SetRadius(1000);
    inner->AddComponent<BoxCollider2D>()->SetSize({1000, 1000});
    inner->AddComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Steps(3);
    EXPECT_TRUE(std::isfinite(inner->Position().x));
}

TEST_F(PhysicsBodyTest, DragAndGravityScaleChangeTheMotion) {
    mPhysics.SetGravity({0, -10});
    Rigidbody2D* falls = Ball({0, 0});
    Rigidbody2D* floats = Ball({5, 0});
    floats->SetGravityScale(0);
    // The balls start 5 units apart, well beyond their 0.5 radii, so no contact disturbs the three
    // motions.
    Rigidbody2D* slows = Ball({10, 0});
    slows->SetGravityScale(0);
    slows->SetVelocity({4, 0});
    slows->SetLinearDrag(2);
    Steps(50);
    EXPECT_NEAR(falls->Velocity().y, -10, 0.01f);
    EXPECT_EQ(floats->Object().Position().y, 0);
    // A drag of 2 per second leaves roughly 4 * e^-2, about 0.54, after one second. The loose
    // bounds demand clear slowing without a stop or reversal.
    EXPECT_LT(slows->Velocity().x, 1);
    EXPECT_GT(slows->Velocity().x, 0);
}

TEST_F(PhysicsBodyTest, KinematicBodyMovesByVelocityAndIsNotPushed) {
    Rigidbody2D* kinematic = Ball({0, 0}, RigidbodyType::Kinematic);
    kinematic->SetVelocity({2, 0});
    // The surfaces start 2 units apart and close at 8 units per second, so they meet after about
    // 0.25 seconds, leaving most of the run to show whether the contact disturbed the kinematic
    // ball.
    Rigidbody2D* pusher = Ball({3, 0});
    pusher->SetVelocity({-6, 0});
    Steps(50);
    EXPECT_NEAR(kinematic->Object().Position().x, 2, 1e-3f);
    EXPECT_NEAR(kinematic->Velocity().x, 2, 1e-4f);
    EXPECT_EQ(kinematic->Object().Position().y, 0);
    EXPECT_GT(pusher->Velocity().x, 0);  // bounced off the kinematic one
}

TEST_F(PhysicsBodyTest, NoStepWhileTimeScaleIsZero) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetVelocity({1, 0});
    mEngine.GetTime().SetTimeScale(0);
    for (int i = 0; i < 20; ++i) mEngine.RunFrame(1 / 60.f);
    EXPECT_EQ(rb->Object().Position().x, 0);
    EXPECT_EQ(mPhysics.BodyCount(), 0u);  // nothing was even built
    mEngine.GetTime().SetTimeScale(1);
    // Frames of 1/60 second do not line up with steps of 0.02, yet together they must yield all 50
    // steps: one missing or extra step would shift x by 0.02, far beyond the tolerance. Time
    // banked during the pause would show up the same way.
    for (int i = 0; i < 60; ++i) mEngine.RunFrame(1 / 60.f);
    EXPECT_NEAR(rb->Object().Position().x, 1, 1e-3f);
}

TEST_F(PhysicsBodyTest, MovingObjectByCodeMovesItsBody) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetVelocity({1, 0});
    // The body must exist and be moving first, so that the new position has to override a
    // simulated one.
    Steps(5);
    rb->Object().SetPosition({10, 10, 0});
    rb->Object().SetRotation(30);
    // A teleport is drawn where it lands, not as a slide.
    EXPECT_EQ(rb->InterpolatedPosition(0.5f), Vec2(10, 10));
    Steps(1);
    // The velocity survives the teleport: one step at 1 unit per second adds 0.02.
    EXPECT_NEAR(rb->Object().Position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->Object().Position().y, 10, 1e-4f);
    EXPECT_NEAR(rb->Object().Rotation(), 30, 1e-3f);

    // A static collider moved by code moves too: it now stops the ball.
    GameObject* wall = mWorld.CreateObject("wall");
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 10});
    // Builds the wall at the origin first, so the move below has to shift an existing static body.
    Steps(1);
    wall->SetPosition({12, 10, 0});
    rb->SetVelocity({5, 0});
    Steps(50);
    // The wall's near face is at 11.5, so the ball's centre should stop near 11. Unblocked, it
    // would reach about 15.
    EXPECT_LT(rb->Object().Position().x, 11.6f);
}

TEST_F(PhysicsBodyTest, InterpolatesBetweenTheLastTwoSteps) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetVelocity({5, 0});
    Steps(2);
    float before = rb->InterpolatedPosition(0).x;
    float after = rb->InterpolatedPosition(1).x;
    // Factor 0 is the state before the latest step and 1 the state after it, so they differ by 5 *
    // 0.02 = 0.1.
    EXPECT_NEAR(after - before, 0.1f, 1e-4f);
    EXPECT_EQ(after, rb->Object().Position().x);
    EXPECT_NEAR(rb->InterpolatedPosition(0.5f).x, (before + after) / 2, 1e-5f);
}

TEST_F(PhysicsBodyTest, BodyAddedAfterItsColliderTakesItAlong) {
    GameObject* hero = mWorld.CreateObject("hero");
    GameObject* child = mWorld.CreateObject("hurtBox", hero);
    child->SetLocalPosition({1, 0});
    auto* box = child->AddComponent<CircleCollider2D>();
    Steps(1);  // built as a static collider of its own
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(mPhysics.BodyCount(), 1u);

    auto* rb = hero->AddComponent<Rigidbody2D>();
    rb->SetVelocity({0, 2});
    // Half a second at 2 units per second lifts the hero, and the child with it, by 1.
    Steps(25);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(mPhysics.BodyCount(), 1u);  // the static one is gone
    EXPECT_NEAR(child->Position().y, 1, 1e-3f);
    // Its density now weighs on the body: a circle of radius 0.5.
    EXPECT_NEAR(rb->Mass(), 3.14159f * 0.25f, 1e-3f);
    rb->SetMass(4);
    EXPECT_NEAR(rb->Mass(), 4, 1e-5f);

    // A static collider re-parented under the hero rides on its body from then on.
    GameObject* loose = mWorld.CreateObject("loose");
    loose->SetLocalPosition({-1, 1});
    auto* looseCollider = loose->AddComponent<BoxCollider2D>();
    Steps(1);
    EXPECT_EQ(mPhysics.BodyCount(), 2u);
    loose->SetParent(hero);
    // Re-parenting keeps the world position: the loose object is still at y = 1 while the hero has
    // risen to 1.04, so the offset is about -0.04.
    float offset = loose->Position().y - hero->Position().y;
    Steps(25);
    EXPECT_EQ(looseCollider->AttachedRigidbody(), rb);
    EXPECT_EQ(mPhysics.BodyCount(), 1u);
    EXPECT_NEAR(loose->Position().y, 2, 1e-3f);  // carried up one unit
    EXPECT_NEAR(loose->Position().y - hero->Position().y, offset, 1e-4f);
    EXPECT_NEAR(rb->Mass(), 4, 1e-5f);  // the set mass holds whatever joins
}

TEST_F(PhysicsBodyTest, DisabledObjectLeavesTheSimulation) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetVelocity({1, 0});
    Steps(10);
    rb->Object().SetActive(false);
    Steps(10);
    float x = rb->Object().Position().x;
    // Only the 10 active steps count: 10 * 0.02 = 0.2.
    EXPECT_NEAR(x, 0.2f, 1e-4f);
    // A ball inactive in the way blocks nothing.
    Rigidbody2D* other = Ball({-2, 0});
    other->SetVelocity({5, 0});
    Steps(40);
    // Unhindered, it travels 4 units from -2 to 2, straight through the inactive ball's place at
    // 0.2. It is also clear of that ball by the time it is switched on again.
    EXPECT_GT(other->Object().Position().x, 1);
    rb->Object().SetActive(true);
    Steps(10);
    // The velocity outlasts the inactive spell, so the ball resumes at 1 unit per second without
    // being set again.
    EXPECT_NEAR(rb->Object().Position().x, x + 0.2f, 1e-3f);
}

TEST_F(PhysicsBodyTest, CopiesCarryTheDeclaredFields) {
    GameObject* proto = mWorld.CreatePrototype("template");
    auto* pc = proto->AddComponent<CircleCollider2D>();
    auto* prb = proto->AddComponent<Rigidbody2D>();
    // Content sets fields through their declarations, before the copy wakes.
    auto set = [](Component& c, const char* name, auto value) {
        const ComponentType* type = ComponentRegistry::Instance().Find(c.Type());
        // A failed ASSERT leaves only this lambda, and the test carries on with the field unset.
        // The write below goes through a pointer of the argument's own type, so pass exactly the
        // field's type: 2.0f for a float, not 2.
        ASSERT_NE(type, nullptr);
        const FieldInfo* f = type->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        *static_cast<decltype(value)*>(f->Address(c)) = value;
    };
    set(*pc, "Radius", 2.0f);
    set(*pc, "IsTrigger", true);
    set(*prb, "Velocity", Vec2(1, 0));
    set(*prb, "BodyType", RigidbodyType::Kinematic);
    EXPECT_EQ(mPhysics.BodyCount(), 0u);
    // A step is what builds bodies, so the zero count means something only after one has run.
    Steps(1);
    EXPECT_EQ(mPhysics.BodyCount(), 0u);  // templates take no part

    GameObject* copy = mWorld.Instantiate(*proto);
    auto* c = copy->GetComponent<CircleCollider2D>();
    auto* rb = copy->GetComponent<Rigidbody2D>();
    EXPECT_EQ(c->Radius(), 2.0f);
    EXPECT_TRUE(c->IsTrigger());
    EXPECT_EQ(rb->BodyType(), RigidbodyType::Kinematic);
    Steps(50);
    EXPECT_NEAR(copy->Position().x, 1, 1e-3f);
    EXPECT_EQ(mPhysics.BodyCount(), 1u);
}

}  // namespace
}  // namespace Brackenholt
