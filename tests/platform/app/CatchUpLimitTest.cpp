// The frame time handed to the engine on a real clock: late frames are caught up while the
// game can keep up, and one step a frame is taken when catching up would only sink further.
#include "platform/app/CatchUpLimit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"

namespace Brackenholt {
namespace {

// A machine whose frames cost `OtherMs` plus `StepMs` per physics step, shown on a display
// that refreshes every `RefreshMs`: a frame lasts its work rounded up to whole refreshes.
struct Machine {
    double OtherMs;
    double StepMs;
    double RefreshMs;
};

struct Played {
    double GameSeconds = 0;
    double RealSeconds = 0;
    int Frames = 0;
    int MostSteps = 0;
    double Fps() const { return Frames / RealSeconds; }
    double Speed() const { return GameSeconds / RealSeconds; }
};

class Loop {
public:
    Played Play(const Machine& m, int frames) {
        Played out;
        for (int i = 0; i < frames; ++i) {
            const float dt = mLimit.FrameTime(static_cast<float>(mLastFrameMs / 1000.0));
            mAccumulator += dt;
            int steps = 0;
            while (mAccumulator >= Time::FixedDeltaTime - 1e-7) {
                mAccumulator -= Time::FixedDeltaTime;
                ++steps;
            }
            FrameSplit split;
            split.PhysicsMs = steps * m.StepMs;
            split.UpdateMs = m.OtherMs;
            split.PhysicsSteps = steps;
            const double work = split.TotalMs();
            mLimit.AfterFrame(split, work);
            mLastFrameMs = std::max(1.0, std::ceil(work / m.RefreshMs - 1e-9)) * m.RefreshMs;
            out.GameSeconds += dt;
            out.RealSeconds += mLastFrameMs / 1000.0;
            ++out.Frames;
            out.MostSteps = std::max(out.MostSteps, steps);
        }
        return out;
    }
    const CatchUpLimit& Limit() const { return mLimit; }

private:
    CatchUpLimit mLimit;
    double mAccumulator = 0;
    double mLastFrameMs = 1000.0 / 60.0;
};

TEST(CatchUpLimitTest, AMachineThatKeepsUpRunsInRealTimeAtItsDisplaysRate) {
    struct Row {
        const char* Case;
        Machine M;
        double Fps;
    };
    const Row rows[] = {
        {"60 Hz", {4, 2, 1000.0 / 60}, 60},
        {"120 Hz", {3, 2, 1000.0 / 120}, 120},
        {"144 Hz", {3, 2, 1000.0 / 144}, 144},
        // Frames of two refreshes, each catching up one or two steps.
        {"a slow phone at 30 frames a second", {12, 8, 1000.0 / 60}, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        Loop player;
        player.Play(row.M, 120);
        Played p = player.Play(row.M, 600);
        EXPECT_TRUE(player.Limit().CatchingUp());
        EXPECT_NEAR(p.Speed(), 1.0, 0.01);
        EXPECT_NEAR(p.Fps(), row.Fps, 0.5);
    }
}

TEST(CatchUpLimitTest, AMachineThatCannotKeepUpTakesOneStepAFrameInsteadOfSinking) {
    // A step costs more than the 20 ms it simulates: every frame caught up is later still.
    const Machine crowd{40, 25, 1000.0 / 60};
    Loop player;
    player.Play(crowd, 60);
    Played p = player.Play(crowd, 300);
    EXPECT_FALSE(player.Limit().CatchingUp());
    EXPECT_EQ(p.MostSteps, 1);
    EXPECT_DOUBLE_EQ(p.GameSeconds, p.Frames * static_cast<double>(Time::FixedDeltaTime));
    // 65 ms of work: four refreshes a frame, the rate one step a frame allows.
    EXPECT_NEAR(p.Fps(), 15.0, 0.1);

    // Also when steps are cheap but the rest of the frame is so slow that catching up would
    // settle beyond the steps one frame may take.
    Loop slowDraw;
    slowDraw.Play({70, 5, 1000.0 / 60}, 60);
    EXPECT_EQ(slowDraw.Play({70, 5, 1000.0 / 60}, 300).MostSteps, 1);
}

TEST(CatchUpLimitTest, CatchingUpComesBackWhenTheLoadFallsAndOneHitchChangesNothing) {
    Loop player;
    player.Play({40, 25, 1000.0 / 60}, 120);
    ASSERT_FALSE(player.Limit().CatchingUp());
    const Machine calm{4, 2, 1000.0 / 60};
    player.Play(calm, 120);
    EXPECT_TRUE(player.Limit().CatchingUp());
    EXPECT_NEAR(player.Play(calm, 600).Speed(), 1.0, 0.01);

    // One frame of a quarter second (a hitch, a collection) is caught up with a few steps.
    player.Play({250, 2, 1000.0 / 60}, 1);
    Played next = player.Play(calm, 1);
    EXPECT_EQ(next.MostSteps, CatchUpLimit::kMaxSteps);
    EXPECT_TRUE(player.Limit().CatchingUp());
}

TEST(CatchUpLimitTest, AFrameAfterALongAbsenceCoversAtMostTheStepsOneFrameMayTake) {
    CatchUpLimit limit;
    EXPECT_FLOAT_EQ(limit.FrameTime(30.0f), Time::FixedDeltaTime * CatchUpLimit::kMaxSteps);
    EXPECT_FLOAT_EQ(limit.FrameTime(1 / 144.0f), 1 / 144.0f);
}

}  // namespace
}  // namespace Brackenholt
