/*
 * Steps the pickup stress scene a frame at a time and checks its running total, the label that
 * displays it and where the tester object moves. A right click must then rebuild the scene and
 * start the count again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "devtools/TestMaxPowerUpCount.h"
#include "game/support/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/ScriptedInput.h"

namespace Brackenholt {
namespace {

TestMaxPowerUpCount* Tester(GameHost& host) {
    auto all = host.GetWorld().FindAll<TestMaxPowerUpCount>();
    return all.empty() ? nullptr : all.front();
}

TEST(PickupStress, RollsTenAFrameForAThousandFramesInFourSquares) {
    GameHost host;
    host.Boot("TestMaxPowerUpCount");
    host.Step(1);
    TestMaxPowerUpCount* tester = Tester(host);
    ASSERT_NE(tester, nullptr);
    EXPECT_EQ(tester->PowerUpCount(), 10);
    ASSERT_FALSE(host.Services().Gui->Labels().empty());
    EXPECT_EQ(host.Services().Gui->Labels().back().Text, "10");

    // The step above already made the first ten, so 999 more frames give 10 + 999 * 10 = 10000.
    for (int frame = 1; frame < 1000; ++frame) {
        host.Step(1);
        Vec3 at = tester->Object().Position();
        // Bounding absolute values allows all four sign combinations, one square per quadrant, and
        // keeps a gap of 3 around both axes.
        ASSERT_GE(std::fabs(at.x), 3.0f);
        ASSERT_LE(std::fabs(at.x), 19.0f);
        ASSERT_GE(std::fabs(at.y), 3.0f);
        ASSERT_LE(std::fabs(at.y), 19.0f);
    }
    EXPECT_EQ(tester->PowerUpCount(), 10000);
    // Five further frames must add nothing: the count stops at 10000.
    host.Step(5);
    EXPECT_EQ(tester->PowerUpCount(), 10000);
    EXPECT_EQ(host.Services().Gui->Labels().back().Text, "10000");
}

TEST(PickupStress, RightClickReloadsTheSceneFromZero) {
    GameHost host;
    host.Boot("TestMaxPowerUpCount");
    host.Step(20);
    EXPECT_EQ(Tester(host)->PowerUpCount(), 200);
    host.Script().RightClick(host.GetEngine().FramesRun(), Vec2{400, 300});
    host.Step(1);  // the click; the scene is built anew at that frame's end
    // Looked up again because the reload replaces the tester; a pointer from before it would be
    // stale.
    TestMaxPowerUpCount* fresh = Tester(host);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->PowerUpCount(), 0);
    host.Step(1);
    EXPECT_EQ(fresh->PowerUpCount(), 10);
}

}  // namespace
}  // namespace Brackenholt
