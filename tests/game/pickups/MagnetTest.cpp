/*
 * Tests the magnet's pull on lying coins and the pickups that act as soon as they are touched. The
 * pull is a routine that releases coins in batches, and each released coin adds a subscriber to
 * the scheduler's update signal, so the batches can be counted from outside. The coins need a
 * frame after spawning to know whether they are on screen, and only then may the routine start.
 * The second test listens to the panel's signals and counts sounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/pickups/FieldScene.h"
#include "pickups/Coin.h"
#include "pickups/GetAllExp.h"
#include "platform/core/Subscription.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt::Testing {
namespace {

class MagnetTest : public FieldScene {
protected:
    void SetUp() override {
        Launch();
        Step();
    }
    // Counts all subscribers, not just pulls, so tests compare against a base taken before the
    // routine starts.
    std::size_t Pulls() { return GetEngine().Scheduler().OnUpdate().SubscriberCount(); }
};

TEST_F(MagnetTest, PullsAreReleasedSixOnScreenAndThreeOffScreenPerFrameNearestFirst) {
    // Twelve coins on screen, 5 to 8.3 units away, in shuffled order; four beyond its edge.
    std::vector<Coin*> onScreen, offScreen;
    // The shuffled indexes make sure that release in order of distance cannot come from the order
    // of spawning.
    for (int i : {7, 2, 11, 0, 5, 9, 3, 10, 1, 6, 8, 4})
        onScreen.push_back(Spawn("Coin", {5 + 0.3f * static_cast<float>(i), i % 2 ? 2.0f : -2.0f}).GetComponent<Coin>());
    for (int i = 0; i < 4; ++i) offScreen.push_back(Spawn("Coin", {-20 - 2.0f * static_cast<float>(i), 0}).GetComponent<Coin>());
    Step();
    for (Coin* c : onScreen) ASSERT_TRUE(c->InScreen());
    for (Coin* c : offScreen) ASSERT_FALSE(c->InScreen());
    std::vector<Coin*> nearest = onScreen;
    // Every coin on screen has y at 2 or -2, so sorting by x also sorts by distance from the
    // origin.
    std::sort(nearest.begin(), nearest.end(),
              [](Coin* a, Coin* b) { return a->Object().Position().x < b->Object().Position().x; });
    std::vector<Vec3> start;
    for (Coin* c : nearest) start.push_back(c->Object().Position());

    std::size_t base = Pulls();
    StartRoutine(PowerUpManager::Default->Object(), GetAllExp::FlyToPlayerStart());
    // No frame has run yet: the routine releases its first batch while it is being started.
    EXPECT_EQ(Pulls(), base + 6) << "six at once";
    Step();
    EXPECT_EQ(Pulls(), base + 12) << "six more at the end of that frame";
    for (std::size_t i = 0; i < nearest.size(); ++i)
        EXPECT_EQ(nearest[i]->Object().Position() != start[i], i < 6) << "the six nearest moved first";
    // Under the pull each frame covers at least five times the hero's speed.
    float moved = (start[0] - nearest[0]->Object().Position()).Length();
    // The nearest coin starts at (5, -2), about 5.39 units out, and moves at that many units a
    // second or at five times the hero's speed, whichever is greater.
    EXPECT_NEAR(moved, std::max((start[0] - Vec3{}).Length(), 5 * Hero().MovementSpeed) * kFrame, 1e-4f);
    Step();
    EXPECT_EQ(Pulls(), base + 15) << "three off screen";
    Step();
    EXPECT_EQ(Pulls(), base + 16) << "the last one a frame later";
    Step();
    // A further frame adds nothing: 12 on screen and 4 off screen make 16 pulls.
    EXPECT_EQ(Pulls(), base + 16);

    // A far pull moves by its whole distance per second, straight at the hero.
    Vec3 far = offScreen[3]->Object().Position();
    // This coin started 26 units out, so it covers roughly 0.43 units in a frame.
    Step();
    Vec3 now = offScreen[3]->Object().Position();
    EXPECT_NEAR((far - now).Length(), far.Length() * kFrame, 1e-3f);
    EXPECT_NEAR(now.y, 0, 1e-5f);
}

TEST_F(MagnetTest, PickupsThatActAtOnceAreUsedUpOnContact) {
    int flashes = 0, chests = 0;
    // The subscriptions are declared after the counters they write to, so they end before the
    // counters do.
    ScopedSubscription flash = UIGamePanel::FlashScreen.Subscribe([&flashes] { ++flashes; });
    ScopedSubscription chest = UIGamePanel::OpenTreasurePanel.Subscribe([&chests] { ++chests; });
    struct Case {
        const char* Kind;
        const char* Sound;
        // Running totals, since the counters are not reset between cases: the bomb makes the one
        // flash, and the magnet and the chest add none.
        int Flashes, Chests;
    };
    for (Case c : {Case{"Bomb", "Bomb", 1, 0}, Case{"GetAllExp", "GetAllExp", 1, 0},
                   Case{"TreasureChest", "TreasureChest", 1, 1}}) {
        ObjectHandle pickup = Spawn(c.Kind, {0.8f, 0.6f}).Handle();
        // Ten frames are fewer than the fifteen a flight spends backing off, so contact itself has
        // to use the pickup up.
        EXPECT_TRUE(Host().StepUntil([&pickup] { return !pickup.IsAlive(); }, 10)) << c.Kind << " is used up";
        EXPECT_EQ(Played(c.Sound), 1) << c.Kind;
        EXPECT_EQ(flashes, c.Flashes) << c.Kind;
        EXPECT_EQ(chests, c.Chests) << c.Kind;
        Step(12);  // out of the sound player's repeat window
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
