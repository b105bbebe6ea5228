#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Time.h"

namespace Brackenholt {
namespace {

TEST(PauseClaims, TheRunStandsStillUntilTheLastClaimGoesInAnyOrder) {
    // Each row releases the three claims in another order; the scale comes back only last.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}};
    for (const auto& order : orders) {
        Time time;
        time.SetTimeScale(1);
        PauseClaim claims[3] = {time.ClaimPause("chest"), time.ClaimPause("choice"), time.ClaimPause("overlay")};
        EXPECT_EQ(time.Pauses().Owners(), (std::vector<std::string>{"chest", "choice", "overlay"}));
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(time.TimeScale(), 0);
            claims[order[i]].Release();
            EXPECT_FALSE(claims[order[i]].Held());
            claims[order[i]].Release();  // twice is once
            EXPECT_EQ(time.Pauses().Count(), order.size() - i - 1);
        }
        EXPECT_EQ(time.TimeScale(), 1);
    }
}

TEST(PauseClaims, SettingTheScaleUnderAClaimWaitsForItsRelease) {
    Time time;
    PauseClaim claim = time.ClaimPause("choice");
    time.BeginFrame(1.0f / 60, true);
    time.SetTimeScale(1);  // what a second panel's "resume" used to do
    EXPECT_EQ(time.TimeScale(), 0);
    EXPECT_EQ(time.DeltaTime(), 0);
    EXPECT_EQ(time.BaseTimeScale(), 1);
    claim.Release();
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 60);
}

TEST(PauseClaims, AHandleReleasesWhenDestroyedOrMovedOverAndOutlivesItsClock) {
    Time time;
    {
        PauseClaim a = time.ClaimPause("a");
        PauseClaim b = std::move(a);
        EXPECT_FALSE(a.Held());
        EXPECT_TRUE(b.Held());
        EXPECT_EQ(time.Pauses().Count(), 1u);
        b = time.ClaimPause("c");  // the claim it held goes
        EXPECT_EQ(time.Pauses().Owners(), (std::vector<std::string>{"c"}));
    }
    EXPECT_FALSE(time.Pauses().Any());

    PauseClaim outliving;
    {
        Time gone;
        outliving = gone.ClaimPause("late");
    }
    EXPECT_FALSE(outliving.Held());
    outliving.Release();  // no clock left: nothing to do, nothing to crash
}

}  // namespace
}  // namespace Brackenholt
