/*
 * Drives a fresh FramePacing frame by frame and checks that it rests only after a stretch both
 * still and free of input. AfterFrame takes the frame's length in seconds, whether the game stands
 * still, and whether there was input.
 */
#include "platform/app/FramePacing.h"

#include <gtest/gtest.h>

namespace Brackenholt {
namespace {

TEST(FramePacingTest, RestsOnlyWhenTheGameStandsStillAndNobodyHasTouchedAnythingForAMoment) {
    struct Row {
        const char* Case;
        bool StandingStill;
        int QuietFrames;  // frames of 1/60 s without input
        bool Resting;
    };
    const Row rows[] = {
        {"a run going on", false, 120, false},
        {"paused, just touched", true, 10, false},
        {"paused and left alone", true, 40, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        FramePacing pacing;
        // The touched frame comes first, so quiet time counts from an input: 10 quiet frames are
        // about 0.17 s, 40 about 0.67 s.
        pacing.AfterFrame(1 / 60.0f, row.StandingStill, true);
        for (int i = 0; i < row.QuietFrames; ++i) pacing.AfterFrame(1 / 60.0f, row.StandingStill, false);
        EXPECT_EQ(pacing.Resting(), row.Resting);
        EXPECT_EQ(pacing.FrameRate(60), row.Resting ? FramePacing::kRestingFrameRate : 60);
        EXPECT_EQ(pacing.AnimationFrameDivider(), row.Resting ? 4 : 1);
    }
}

TEST(FramePacingTest, TheFirstInputBringsTheFullRateBackAtOnce) {
    FramePacing pacing;
    for (int i = 0; i < 60; ++i) pacing.AfterFrame(1 / 60.0f, true, false);
    ASSERT_TRUE(pacing.Resting());
    // Input wins over the length of its own frame, here 1/15 s.
    pacing.AfterFrame(1 / 15.0f, true, true);
    EXPECT_FALSE(pacing.Resting());
    EXPECT_EQ(pacing.FrameRate(60), 60);
}

}  // namespace
}  // namespace Brackenholt
