#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {
namespace {

/// Records every contact its object is told of; an optional action runs inside the handler.
struct PhysicsContactRecorder : Component {
    std::vector<Collider2D*> Triggers;
    std::vector<Collision2D> Collisions;
    std::function<void(Collider2D&)> OnTrigger;
    std::function<void(const Collision2D&)> OnCollision;

    void OnTriggerEnter2D(Collider2D& other) override {
        Triggers.push_back(&other);
        if (OnTrigger) OnTrigger(other);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Collisions.push_back(c);
        if (OnCollision) OnCollision(c);
    }
};

class PhysicsContactTest : public ::testing::Test {
protected:
    Engine mEngine;
    PhysicsWorld& mPhysics = PhysicsWorld::Install(mEngine);
    World& mWorld = mEngine.GetWorld();

    /// One frame that runs exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) mEngine.RunFrame(Time::FixedDeltaTime);
    }

    GameObject* Circle(const char* name, Vec2 at, float radius, bool trigger, GameObject* parent = nullptr) {
        GameObject* o = mWorld.CreateObject(name, parent);
        o->SetLocalPosition(at);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        o->AddComponent<PhysicsContactRecorder>();
        return o;
    }

    static Rigidbody2D* Body(GameObject* o, RigidbodyType type = RigidbodyType::Dynamic) {
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }

    static PhysicsContactRecorder& Rec(GameObject* o) { return *o->GetComponent<PhysicsContactRecorder>(); }
};

TEST_F(PhysicsContactTest, TriggerBeginsOncePerTouchOnBothSides) {
    GameObject* pickup = Circle("pickup", {0, 0}, 0.3f, true);
    GameObject* hero = Circle("hero", {-3, 0}, 0.5f, true);
    Rigidbody2D* rb = Body(hero);
    auto* area = hero->GetComponent<Collider2D>();
    int signalled = 0;
    area->OnTriggerBegin.Subscribe([&](Collider2D& other) {
        EXPECT_EQ(&other, pickup->GetComponent<Collider2D>());
        ++signalled;
    });

    rb->SetVelocity({5, 0});
    Steps(25);  // 2.5 units: overlapping, then still overlapping for several steps
    EXPECT_EQ(Rec(hero).Triggers.size(), 1u);
    EXPECT_EQ(Rec(pickup).Triggers.size(), 1u);
    EXPECT_EQ(Rec(pickup).Triggers[0], area);
    EXPECT_EQ(signalled, 1);
    EXPECT_TRUE(Rec(hero).Collisions.empty());

    Steps(30);  // leaves on the far side
    EXPECT_EQ(Rec(hero).Triggers.size(), 1u);
    rb->SetVelocity({-5, 0});
    Steps(30);  // comes back through: a new touch
    EXPECT_EQ(Rec(hero).Triggers.size(), 2u);
    EXPECT_EQ(signalled, 2);
}

// Each row switches the trigger off in another way while the two overlap from the start.
struct SwitchCase {
    const char* Name;
    std::function<void(GameObject* trigger, bool on)> Switch;
};

TEST_F(PhysicsContactTest, SwitchedOffColliderReportsNothingAndReportsAgainWhenOn) {
    const std::vector<SwitchCase> cases = {
        {"collider flag", [](GameObject* o, bool on) { o->GetComponent<Collider2D>()->SetEnabled(on); }},
        {"object inactive", [](GameObject* o, bool on) { o->SetActive(on); }},
        {"parent inactive", [](GameObject* o, bool on) { o->Parent()->SetActive(on); }},
    };
    for (const SwitchCase& sc : cases) {
        SCOPED_TRACE(sc.Name);
        GameObject* holder = mWorld.CreateObject("holder");
        GameObject* trigger = Circle("trigger", {0, 0}, 0.5f, true, holder);
        GameObject* mover = Circle("mover", {0.2f, 0}, 0.5f, false);
        Body(mover)->SetGravityScale(0);

        sc.Switch(trigger, false);
        Steps(5);
        EXPECT_TRUE(Rec(trigger).Triggers.empty());
        EXPECT_TRUE(Rec(mover).Triggers.empty());

        sc.Switch(trigger, true);
        Steps(3);
        EXPECT_EQ(Rec(mover).Triggers.size(), 1u);

        // Off while touching, then on again: that is a touch anew.
        sc.Switch(trigger, false);
        Steps(3);
        sc.Switch(trigger, true);
        Steps(3);
        EXPECT_EQ(Rec(mover).Triggers.size(), 2u);
        EXPECT_EQ(Rec(trigger).Triggers.size(), 2u);
        holder->Destroy();
        mover->Destroy();
        Steps(1);
    }
}

TEST_F(PhysicsContactTest, SwitchedOffInsideDeliveryDropsItsQueuedContacts) {
    GameObject* a = Circle("a", {0, 0}, 0.5f, true);
    GameObject* b = Circle("b", {0.5f, 0}, 0.5f, true);
    GameObject* hero = Circle("hero", {0.25f, 0}, 0.5f, true);
    Body(hero);
    // Whichever pickup is told first switches the other off before its turn.
    auto switchOther = [&](GameObject* other) {
        return [other](Collider2D&) { other->GetComponent<Collider2D>()->SetEnabled(false); };
    };
    Rec(a).OnTrigger = switchOther(b);
    Rec(b).OnTrigger = switchOther(a);
    Steps(2);
    EXPECT_EQ(Rec(a).Triggers.size() + Rec(b).Triggers.size(), 1u);
    EXPECT_EQ(Rec(hero).Triggers.size(), 1u);
}

TEST_F(PhysicsContactTest, ChildColliderReportsToItsOwnObject) {
    GameObject* hero = mWorld.CreateObject("hero");
    Rigidbody2D* rb = Body(hero);
    hero->AddComponent<PhysicsContactRecorder>();
    GameObject* hurtBox = Circle("hurtBox", {1, 0}, 0.3f, true, hero);
    GameObject* enemy = Circle("enemy", {1, 0}, 0.3f, true);

    EXPECT_EQ(hurtBox->GetComponent<Collider2D>()->AttachedRigidbody(), rb);
    EXPECT_EQ(enemy->GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
    Steps(2);
    EXPECT_EQ(Rec(hurtBox).Triggers.size(), 1u);
    EXPECT_EQ(Rec(enemy).Triggers.size(), 1u);
    EXPECT_TRUE(Rec(hero).Triggers.empty());
    // The child's shape rides on the parent's body.
    rb->SetVelocity({0, 10});
    Steps(5);
    EXPECT_NEAR(hurtBox->Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(Rec(enemy).Triggers.size(), 1u);
}

TEST_F(PhysicsContactTest, ChildColliderMovedEveryFrameAcrossTriggerBeginsOnce) {
    GameObject* hero = mWorld.CreateObject("hero");
    Body(hero);
    GameObject* ring = mWorld.CreateObject("ring", hero);
    GameObject* blade = Circle("blade", {2, 0}, 0.3f, true, ring);
    GameObject* enemy = Circle("enemy", {0, 2}, 0.3f, true);

    // A quarter turn in 20 steps sweeps the blade from (2, 0) over the enemy at (0, 2) and
    // on; every step edits the blade's shape on the hero's body.
    for (int i = 1; i <= 30; ++i) {
        ring->SetLocalRotation(4.5f * static_cast<float>(i));
        Steps(1);
    }
    EXPECT_EQ(Rec(blade).Triggers.size(), 1u);
    EXPECT_EQ(Rec(enemy).Triggers.size(), 1u);
    // Growing the blade while it still touches is not a new touch either.
    ring->SetLocalRotation(90);
    Steps(1);
    blade->GetComponent<CircleCollider2D>()->SetRadius(0.6f);
    Steps(3);
    EXPECT_EQ(Rec(enemy).Triggers.size(), 2u);  // the return to 90 degrees is a new touch
    blade->GetComponent<CircleCollider2D>()->SetRadius(0.9f);
    Steps(3);
    EXPECT_EQ(Rec(enemy).Triggers.size(), 2u);
}

TEST_F(PhysicsContactTest, GrowingRadiusReachesWhatWasOutOfReach) {
    GameObject* hero = Circle("area", {0, 0}, 0.5f, true);
    Body(hero);
    GameObject* pickup = Circle("pickup", {2, 0}, 0.2f, true);
    Steps(3);
    EXPECT_TRUE(Rec(pickup).Triggers.empty());
    hero->GetComponent<CircleCollider2D>()->SetRadius(2);
    Steps(2);
    EXPECT_EQ(Rec(pickup).Triggers.size(), 1u);
    hero->SetLocalScale({0.5f, 0.5f, 1});  // the radius follows the scale: 1 now
    Steps(2);
    hero->SetLocalScale({1, 1, 1});
    Steps(2);
    EXPECT_EQ(Rec(pickup).Triggers.size(), 2u);
}

// A ball meets a static wall head on; the normal points from the wall toward the ball.
struct NormalCase {
    Vec2 Velocity;
    Vec2 WallAt;
    Vec2 WallSize;
    Vec2 BallSees;
};

TEST_F(PhysicsContactTest, CollisionNormalPointsTowardEachReceiver) {
    const std::vector<NormalCase> cases = {
        {{0, -8}, {0, -2}, {10, 1}, {0, 1}},   // floor
        {{0, 8}, {0, 2}, {10, 1}, {0, -1}},    // ceiling
        {{8, 0}, {2, 0}, {1, 10}, {-1, 0}},    // right wall
        {{-8, 0}, {-2, 0}, {1, 10}, {1, 0}},   // left wall
    };
    for (const NormalCase& nc : cases) {
        SCOPED_TRACE(testing::Message() << "velocity " << nc.Velocity.x << "," << nc.Velocity.y);
        GameObject* wall = mWorld.CreateObject("wall");
        wall->SetLocalPosition(nc.WallAt);
        wall->AddComponent<BoxCollider2D>()->SetSize(nc.WallSize);
        wall->AddComponent<PhysicsContactRecorder>();
        GameObject* ball = Circle("ball", {0, 0}, 0.5f, false);
        ball->GetComponent<Collider2D>()->SetBounciness(1);
        ball->GetComponent<Collider2D>()->SetFriction(0);
        Rigidbody2D* rb = Body(ball);
        rb->SetVelocity(nc.Velocity);
        Vec2 seenVelocity;
        Rec(ball).OnCollision = [&](const Collision2D&) { seenVelocity = rb->Velocity(); };

        Steps(20);
        ASSERT_EQ(Rec(ball).Collisions.size(), 1u);
        ASSERT_EQ(Rec(wall).Collisions.size(), 1u);
        const Collision2D& atBall = Rec(ball).Collisions[0];
        const Collision2D& atWall = Rec(wall).Collisions[0];
        EXPECT_NEAR(atBall.Normal.x, nc.BallSees.x, 1e-4f);
        EXPECT_NEAR(atBall.Normal.y, nc.BallSees.y, 1e-4f);
        EXPECT_NEAR(atWall.Normal.x, -nc.BallSees.x, 1e-4f);
        EXPECT_NEAR(atWall.Normal.y, -nc.BallSees.y, 1e-4f);
        EXPECT_EQ(atBall.Collider, wall->GetComponent<Collider2D>());
        EXPECT_EQ(atBall.OtherBody, nullptr);
        EXPECT_EQ(atWall.OtherBody, rb);
        // The other closes in on the receiver: along the normal, which points at the receiver.
        EXPECT_NEAR(atBall.RelativeVelocity.Dot(atBall.Normal), 8, 1e-3f);
        EXPECT_NEAR(atWall.RelativeVelocity.Dot(atWall.Normal), 8, 1e-3f);
        // Handlers see the velocity the physics left: already turned away from the wall.
        EXPECT_GT(seenVelocity.Dot(nc.BallSees), 0);
        wall->Destroy();
        ball->Destroy();
        Steps(1);
    }
}

/// Hears collisions only through the recorder it derives from.
struct InheritedRecorder : PhysicsContactRecorder {};

struct HearingCase {
    const char* Name;
    bool BallRecords, BallInherits, WallRecords, WallSubscribed;
};

TEST_F(PhysicsContactTest, CollisionReachesWhoeverListensWhenTheOtherSideDoesNot) {
    const std::vector<HearingCase> cases = {
        {"ball only", true, false, false, false},
        {"wall only", false, false, true, false},
        {"through a base class", false, true, false, false},
        {"a subscriber alone", false, false, false, true},
    };
    for (const HearingCase& hc : cases) {
        SCOPED_TRACE(hc.Name);
        GameObject* wall = mWorld.CreateObject("wall");
        wall->SetLocalPosition({0, -2});
        auto* wallCollider = wall->AddComponent<BoxCollider2D>();
        wallCollider->SetSize({10, 1});
        if (hc.WallRecords) wall->AddComponent<PhysicsContactRecorder>();
        int heard = 0;
        Subscription sub;
        if (hc.WallSubscribed) sub = wallCollider->OnCollisionBegin.Subscribe([&](const Collision2D&) { ++heard; });
        GameObject* ball = mWorld.CreateObject("ball");
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        if (hc.BallRecords) ball->AddComponent<PhysicsContactRecorder>();
        if (hc.BallInherits) ball->AddComponent<InheritedRecorder>();
        Body(ball)->SetVelocity({0, -8});

        Steps(20);
        if (auto* r = ball->GetComponent<PhysicsContactRecorder>()) heard += static_cast<int>(r->Collisions.size());
        if (auto* r = wall->GetComponent<PhysicsContactRecorder>()) heard += static_cast<int>(r->Collisions.size());
        EXPECT_EQ(heard, 1);
        wall->Destroy();
        ball->Destroy();
        Steps(1);
    }
}

TEST_F(PhysicsContactTest, LayersThatDoNotMeetMakeNoContact) {
    LayerTable& layers = mEngine.Layers();
    int pickups = layers.Add("Pickup");
    int collector = layers.Add("Collector");
    layers.SetMeets(pickups, collector, true);
    layers.SetMeets(pickups, pickups, false);
    layers.SetMeets(pickups, 0, false);

    GameObject* a = Circle("a", {0, 0}, 0.5f, true);
    GameObject* b = Circle("b", {0.3f, 0}, 0.5f, true);
    Body(b);
    a->SetLayer(pickups);
    b->SetLayer(pickups);
    GameObject* solid = Circle("solid", {0, -3}, 0.5f, false);
    Rigidbody2D* solidBody = Body(solid);
    solid->SetLayer(pickups);
    GameObject* floor = mWorld.CreateObject("floor");
    floor->SetLocalPosition({0, -5});
    floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
    floor->AddComponent<PhysicsContactRecorder>();
    solidBody->SetVelocity({0, -5});

    Steps(40);  // 4 units down: straight through the floor on layer 0
    EXPECT_TRUE(Rec(a).Triggers.empty());
    EXPECT_TRUE(Rec(b).Triggers.empty());
    EXPECT_TRUE(Rec(floor).Collisions.empty());
    EXPECT_LT(solid->Position().y, -6.5f);

    b->SetLayer(collector);  // a layer change is read at once
    Steps(2);
    EXPECT_EQ(Rec(a).Triggers.size(), 1u);
}

TEST_F(PhysicsContactTest, DestroyInsideHandlerDropsItsQueuedContacts) {
    GameObject* knife = Circle("knife", {0, 0}, 0.5f, true);
    Body(knife);
    GameObject* first = Circle("first", {0.4f, 0}, 0.3f, true);
    GameObject* second = Circle("second", {-0.4f, 0}, 0.3f, true);
    int knifeTold = 0, enemiesTold = 0;
    Rec(knife).OnTrigger = [&](Collider2D&) {
        ++knifeTold;
        knife->Destroy();
    };
    Rec(first).OnTrigger = Rec(second).OnTrigger = [&](Collider2D&) { ++enemiesTold; };
    std::size_t bodies = mPhysics.BodyCount();

    Steps(1);  // builds; the step touches both enemies at once; the knife is removed at its end
    EXPECT_EQ(knifeTold, 1);
    // The enemy of the second contact never hears of the destroyed knife.
    EXPECT_LE(enemiesTold, 1);
    Steps(2);
    EXPECT_EQ(mPhysics.BodyCount(), bodies + 2);  // counted before the first build
}

TEST_F(PhysicsContactTest, DestroyingOthersInsideHandlerIsSafe) {
    GameObject* hero = Circle("hero", {0, 0}, 0.5f, true);
    Body(hero);
    std::vector<GameObject*> coins;
    for (int i = 0; i < 5; ++i) coins.push_back(Circle("coin", {0.1f * static_cast<float>(i), 0}, 0.2f, true));
    // Each coin destroys every coin: only the first contact is delivered to a coin.
    int coinsTold = 0;
    for (GameObject* c : coins)
        Rec(c).OnTrigger = [&](Collider2D&) {
            ++coinsTold;
            for (GameObject* d : coins) d->Destroy();
        };
    Steps(2);
    EXPECT_EQ(coinsTold, 1);
    EXPECT_LE(Rec(hero).Triggers.size(), 1u);
    EXPECT_EQ(mPhysics.BodyCount(), 1u);
}

TEST_F(PhysicsContactTest, EdgeIsSolidFromBothSidesAndBeginsOncePerCollider) {
    GameObject* edge = mWorld.CreateObject("edge");
    auto* ec = edge->AddComponent<EdgeCollider2D>();
    ec->SetPoints({{-2, 1}, {0, 0}, {2, 1}});  // a V: the ball settles on both segments
    edge->AddComponent<PhysicsContactRecorder>();
    GameObject* ball = Circle("ball", {0, 3}, 0.5f, false);
    Body(ball);
    mPhysics.SetGravity({0, -10});
    Steps(100);
    EXPECT_EQ(Rec(ball).Collisions.size(), 1u);
    EXPECT_GT(ball->Position().y, 0.4f);

    GameObject* below = Circle("below", {0, -2}, 0.3f, false);
    Body(below)->SetGravityScale(-1);  // rises into the V from underneath
    Steps(60);
    EXPECT_LT(below->Position().y, -0.2f);
    EXPECT_EQ(Rec(below).Collisions.size(), 1u);
    below->Destroy();

    // Moved points: the ball drops onto the V where it is now.
    ec->SetPoints({{-2, -2}, {0, -3}, {2, -2}});
    Steps(100);
    EXPECT_EQ(Rec(ball).Collisions.size(), 2u);
    EXPECT_NEAR(ball->Position().x, 0, 0.05f);
    EXPECT_GT(ball->Position().y, -3);
    EXPECT_LT(ball->Position().y, -2);
}

}  // namespace
}  // namespace Brackenholt
