/*
 * Follows pickups from lying on the field to their arrival at the hero. Some tests start the
 * flight themselves with SetFlyingToPlayer, others leave that to the hero's collecting area and
 * the physics step. On arrival a pickup raises its value in Global, plays its sound and is
 * destroyed, so the tests keep an ObjectHandle and ask it whether the pickup still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pickups/FieldScene.h"
#include "pickups/PowerUp.h"
#include "platform/core/PauseClaim.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt::Testing {
namespace {

class FlightTest : public FieldScene {
protected:
    void SetUp() override {
        Launch();
        Step();
    }
    PowerUp& SpawnPickup(const std::string& kind, Vec2 at) { return *Spawn(kind, at).GetComponent<PowerUp>(); }
    bool StepUntilGone(ObjectHandle pickup, int maxFrames) {
        return Host().StepUntil([&pickup] { return !pickup.IsAlive(); }, maxFrames);
    }
};

TEST_F(FlightTest, AFlyingPickupBacksOffForFifteenFramesThenFliesInAtTwiceTheHerosSpeed) {
    PowerUp& exp = SpawnPickup("Exp", {3, 0});
    ObjectHandle handle = exp.Object().Handle();
    exp.SetFlyingToPlayer(true);
    float x = 3;
    for (int frame = 1; frame <= 15; ++frame) {
        Step();
        // The hero stands at the origin, so backing off means x grows, by 2/60 or about 0.033 a
        // frame.
        EXPECT_NEAR(exp.Object().Position().x - x, 2 * kFrame, 1e-5f) << "backing off, frame " << frame;
        x = exp.Object().Position().x;
    }
    EXPECT_NEAR(x, 3.5f, 1e-4f) << "0.25 s at 2 units a second";
    EXPECT_EQ(exp.Object().GetComponent<SpriteRenderer>()->SortingOrder, PowerUp::FlyingSortingOrder);
    Step();
    // The operands are swapped compared with the loop above because x now shrinks; the local x
    // still holds the position after frame 15.
    EXPECT_NEAR(x - exp.Object().Position().x, 2 * Hero().MovementSpeed * kFrame, 1e-5f) << "frame 16 flies in";

    int exp0 = Global::Exp.Value();
    EXPECT_TRUE(StepUntilGone(handle, 60));
    EXPECT_EQ(Global::Exp.Value(), exp0 + 1);
    EXPECT_EQ(Played("Exp"), 1);
}

TEST_F(FlightTest, APickupTakesEffectInTheFirstFrameItIsUnderHalfAUnitAway) {
    struct Case {
        float Distance;
        bool Executes;
    };
    // The limit itself is outside. Backing off first would carry the nearer pickup from 0.49 to
    // about 0.523, so the distance has to be judged before the frame's move.
    for (Case c : {Case{0.49f, true}, Case{0.5f, false}}) {
        PowerUp& exp = SpawnPickup("Exp", {0, -c.Distance});  // below the hero, clear of its collecting area
        ObjectHandle handle = exp.Object().Handle();
        exp.SetFlyingToPlayer(true);
        Step();
        EXPECT_EQ(!handle.IsAlive(), c.Executes) << "at " << c.Distance;
        // Only the pickup at 0.5 is still there; the handle gives null for the collected one.
        if (GameObject* left = handle.Get()) left->Destroy();
        Step();
    }
}

TEST_F(FlightTest, EachPickupRaisesItsValueAndPlaysItsSoundOnArrival) {
    struct Case {
        const char* Kind;
        // A reference to the live value in Global, so the reading after the flight sees the
        // change.
        ObservableValue<int>& Value;
    };
    // Leaves room below full health, so that the heart can raise the value by one like the others.
    Global::HP = 1;
    for (Case c : {Case{"Exp", Global::Exp}, Case{"Coin", Global::Coin}, Case{"HP", Global::HP}}) {
        int before = c.Value.Value();
        PowerUp& pickup = SpawnPickup(c.Kind, {0.1f, 0});
        ObjectHandle handle = pickup.Object().Handle();
        pickup.SetFlyingToPlayer(true);
        Step();
        EXPECT_EQ(c.Value.Value(), before + 1) << c.Kind;
        EXPECT_EQ(Played(c.Kind), 1) << c.Kind;
        EXPECT_FALSE(handle.IsAlive()) << c.Kind;
        Step(12);  // out of the sound player's repeat window
    }
}

TEST_F(FlightTest, TheCollectingAreaStartsFlightsButAHeartStaysAtFullHealth) {
    struct Case {
        const char* Kind;
        int HP;
        bool Flies;
    };
    // Three hit points are full health here. Experience and coins fly even then, which shows that
    // the condition belongs to the heart alone.
    for (Case c : {Case{"Exp", 3, true}, Case{"Coin", 3, true}, Case{"HP", 2, true}, Case{"HP", 3, false}}) {
        Global::HP = c.HP;
        // The distance is 1, since 0.8 and 0.6 are the sides of a right triangle: too far to take
        // effect at once, yet within the area.
        PowerUp& pickup = SpawnPickup(c.Kind, {0.8f, 0.6f});
        ObjectHandle handle = pickup.Object().Handle();
        EXPECT_FALSE(pickup.IsUpdating()) << "a lying pickup waits outside the per-frame pass";
        Step(5);  // seen, then touched at the next physics step
        EXPECT_EQ(pickup.FlyingToPlayer(), c.Flies) << c.Kind << " at " << c.HP << " hit points";
        EXPECT_EQ(pickup.IsUpdating(), c.Flies) << c.Kind;
        if (c.Flies) {
            EXPECT_TRUE(StepUntilGone(handle, 60)) << c.Kind << " reaches the hero";
        } else {
            pickup.Object().Destroy();
            Step();
        }
    }
}

TEST_F(FlightTest, APausedRunCollectsNothingAndItsFlightsStandStill) {
    // At 0.3 the pickup is already under the half unit and would be collected in the next running
    // frame, so only the pause keeps it alive.
    PowerUp& exp = SpawnPickup("Exp", {0.3f, 0});
    ObjectHandle handle = exp.Object().Handle();
    exp.SetFlyingToPlayer(true);
    int exp0 = Global::Exp.Value();
    {
        // The claim lasts until the end of this block; the single step after it runs unpaused and
        // collects.
        PauseClaim pause = GetEngine().GetTime().ClaimPause("a panel");
        Step(30);
        EXPECT_TRUE(handle.IsAlive()) << "collected under a pausing panel";
        EXPECT_EQ(Global::Exp.Value(), exp0);
        EXPECT_EQ(exp.Object().Position().x, 0.3f);
    }
    Step();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(Global::Exp.Value(), exp0 + 1);
}

TEST_F(FlightTest, TheCollectingAreaFollowsItsRadiusAndOnlyTouchesPickupsOnScreen) {
    auto* area = Hero().Object().FindChild("CollectArea")->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(area->Radius(), Global::CollectableArea.Value());
    // Both pickups below lie about 1.58 from the hero, within the new radius and mirrored left and
    // right, so being drawn is the difference that counts.
    Global::CollectableArea = 2.5f;
    EXPECT_FLOAT_EQ(area->Radius(), 2.5f);

    // A pickup that never came into view keeps its collider off, even inside the area.
    PowerUp& hidden = SpawnPickup("Exp", {1.5f, 0.5f});
    hidden.Object().GetComponent<SpriteRenderer>()->Sprite = nullptr;  // draws nothing, so never seen
    PowerUp& seen = SpawnPickup("Exp", {-1.5f, 0.5f});
    Step(5);
    EXPECT_FALSE(hidden.FlyingToPlayer());
    EXPECT_TRUE(seen.FlyingToPlayer());
}

}  // namespace
}  // namespace Brackenholt::Testing
