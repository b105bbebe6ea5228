/*
 * Starts timed actions on an engine's scheduler, runs whole frames and compares a log of what
 * happened in which frame. A shared rig owns the engine, the frame counter and the log, and its
 * callbacks write to that log as the actions fire. The tests cover time scale, owners destroyed
 * while their action runs, cancelling, actions started from within an action, and delays at
 * several frame rates.
 */
#include "platform/core/ActionScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Brackenholt {
namespace {

using Names = std::vector<std::string>;
// An exact binary fraction, so that delays end on a known frame.
constexpr float kDt = 0.125f;

// An engine whose frames are numbered from 1; events are logged as "frame:event".
struct SchedulerRig {
    Engine TheEngine;
    int FrameNumber = 0;
    Names Log;

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counts before running, so callbacks fired during the first frame log 1.
            ++FrameNumber;
            TheEngine.RunFrame(kDt);
        }
    }
    // The callback keeps a pointer to this rig, so the rig must not be copied or moved while an
    // action holds one.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { Log.push_back(std::to_string(FrameNumber) + ":" + what); };
    }
    std::function<void(float)> NoteValue() {
        // std::to_string gives six decimals and the cut to four characters truncates instead of
        // rounding: 0.375 becomes "0.375000" and then "0.37". That fits values below 10.
        return [this](float v) { Log.push_back(std::to_string(FrameNumber) + ":" + std::to_string(v).substr(0, 4)); };
    }
    ActionScheduler& Scheduler() { return TheEngine.Scheduler(); }
};

// Deriving from the rig lets a test pass *this to the builder functions below.
class SchedulerTest : public testing::Test, public SchedulerRig {};

// 0.25 s is two frames of 0.125 s. The call follows in the same frame as the first delay, and the
// second delay starts counting there, so it ends in frame 4.
ActionPtr SequenceOfDelays(SchedulerRig& r) {
    std::vector<ActionPtr> steps;
    steps.push_back(Actions::Delay(0.25f, r.Note("first")));
    steps.push_back(Actions::Call(r.Note("call")));
    steps.push_back(Actions::Delay(0.25f, r.Note("second")));
    return Actions::Sequence(std::move(steps));
}

// The group ends with its slowest member, so "all" has to wait for "slow" in frame 4 although
// "fast" is done in frame 2.
ActionPtr ParallelThenCall(SchedulerRig& r) {
    std::vector<ActionPtr> members;
    members.push_back(Actions::Delay(0.5f, r.Note("slow")));
    members.push_back(Actions::Delay(0.25f, r.Note("fast")));
    std::vector<ActionPtr> steps;
    steps.push_back(Actions::Parallel(std::move(members)));
    steps.push_back(Actions::Call(r.Note("all")));
    return Actions::Sequence(std::move(steps));
}

ActionPtr HalfSecondLerp(SchedulerRig& r) { return Actions::Lerp(0, 1, 0.5f, r.NoteValue(), r.Note("end")); }
ActionPtr HalfSecondDelay(SchedulerRig& r) { return Actions::Delay(0.5f, r.Note("delay")); }
ActionPtr ZeroDelay(SchedulerRig& r) { return Actions::Delay(0, r.Note("now")); }
ActionPtr ThreeFrames(SchedulerRig& r) { return Actions::DelayFrames(3, r.Note("frames")); }

struct TimeCase {
    const char* Name;
    float TimeScale;
    // A function instead of a finished action, because the callbacks have to be tied to the rig
    // that the loop creates for each case.
    ActionPtr (*Make)(SchedulerRig&);
    Names Expected;  // over six frames of 0.125 s
    bool StillRunning;
};

TEST(ActionScheduler, DelaysSequencesParallelsAndLerpsFollowScaledTime) {
    const std::vector<TimeCase> cases = {
        {"delay", 1, HalfSecondDelay, {"4:delay"}, false},
        {"delay", 0, HalfSecondDelay, {}, true},
        {"zero delay", 0, ZeroDelay, {"1:now"}, false},
        {"sequence", 1, SequenceOfDelays, {"2:first", "2:call", "4:second"}, false},
        {"sequence", 0, SequenceOfDelays, {}, true},
        {"parallel", 1, ParallelThenCall, {"2:fast", "4:slow", "4:all"}, false},
        {"parallel", 0, ParallelThenCall, {}, true},
        {"lerp", 1, HalfSecondLerp, {"1:0.25", "2:0.50", "3:0.75", "4:1.00", "4:end"}, false},
        {"lerp", 0, HalfSecondLerp, {"1:0.00", "2:0.00", "3:0.00", "4:0.00", "5:0.00", "6:0.00"}, true},
        {"lerp", 0.5f, HalfSecondLerp, {"1:0.12", "2:0.25", "3:0.37", "4:0.50", "5:0.62", "6:0.75"}, true},
        {"frame delay", 1, ThreeFrames, {"3:frames"}, false},
        {"frame delay", 0, ThreeFrames, {"3:frames"}, false},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " at time scale " + std::to_string(c.TimeScale));
        SchedulerRig rig;
        rig.TheEngine.GetTime().SetTimeScale(c.TimeScale);
        rig.Scheduler().Start(c.Make(rig));
        rig.RunFrames(6);
        EXPECT_EQ(rig.Log, c.Expected);
        EXPECT_EQ(rig.Scheduler().Count(), c.StillRunning ? 1u : 0u);
    }
}

// The lerp repeats 0.50 while time stands still and then goes on from there. Measuring from the
// start in unscaled time would jump to the end in frame 5.
TEST_F(SchedulerTest, TimeStandingStillResumesWhereItStopped) {
    Scheduler().Start(HalfSecondLerp(*this));
    RunFrames(2);
    TheEngine.GetTime().SetTimeScale(0);
    RunFrames(2);
    TheEngine.GetTime().SetTimeScale(1);
    RunFrames(2);
    EXPECT_EQ(Log, (Names{"1:0.25", "2:0.50", "3:0.50", "4:0.50", "5:0.75", "6:1.00", "6:end"}));
}

// The lerp would run until frame 4, but it logs nothing after its owner goes, not even "end". The
// unbound delay shows that the scheduler itself carries on.
TEST_F(SchedulerTest, ABoundActionEndsTheMomentItsOwnerIsDestroyed) {
    GameObject* owner = TheEngine.GetWorld().CreateObject("owner");
    Scheduler().Start(HalfSecondLerp(*this), *owner);
    Scheduler().Start(Actions::Delay(0.25f, Note("unbound")));
    RunFrames(1);
    owner->Destroy();
    RunFrames(3);
    EXPECT_EQ(Log, (Names{"1:0.25", "2:unbound"}));
    EXPECT_EQ(Scheduler().Count(), 0u);
}

// Calls in a group can run within one step, so checking the owner once per frame is not enough:
// "after" and "member" would still be logged in the frame that destroys it.
TEST_F(SchedulerTest, ABoundGroupStopsWithinTheStepThatDestroysItsOwner) {
    GameObject* owner = TheEngine.GetWorld().CreateObject("owner");
    std::vector<ActionPtr> steps;
    steps.push_back(Actions::Call(Note("before")));
    steps.push_back(Actions::Call([owner] { owner->Destroy(); }));
    steps.push_back(Actions::Call(Note("after")));
    Scheduler().Start(Actions::Sequence(std::move(steps)), *owner);

    GameObject* other = TheEngine.GetWorld().CreateObject("other");
    std::vector<ActionPtr> members;
    members.push_back(Actions::Call([other] { other->Destroy(); }));
    members.push_back(Actions::Call(Note("member")));
    Scheduler().Start(Actions::Parallel(std::move(members)), *other);
    RunFrames(2);
    EXPECT_EQ(Log, (Names{"1:before"}));
}

// With a duration of 0 the step and the end fall due together, so the owner has to be checked
// again between the two callbacks.
TEST_F(SchedulerTest, ABoundLerpWhoseStepDestroysTheOwnerGetsNoEnd) {
    GameObject* owner = TheEngine.GetWorld().CreateObject("owner");
    Scheduler().Start(Actions::Lerp(
                          0, 1, 0, [owner](float) { owner->Destroy(); }, Note("end")),
                      *owner);
    RunFrames(1);
    EXPECT_TRUE(Log.empty());
}

TEST_F(SchedulerTest, StartingOnADestroyedOwnerRunsNothingAndCancelStops) {
    GameObject* owner = TheEngine.GetWorld().CreateObject("owner");
    owner->Destroy();
    Scheduler().Start(Actions::Call(Note("dead owner")), *owner);
    // Due in frame 2 and cancelled after frame 1, so the log would show it if Cancel had no
    // effect.
    ActionHandle h = Scheduler().Start(Actions::DelayFrames(2, Note("cancelled")));
    RunFrames(1);
    h.Cancel();
    RunFrames(2);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Scheduler().Count(), 0u);
}

// An action added during a tick waits for the next one. Without this rule an action that keeps
// starting a new one could hold a frame forever.
TEST_F(SchedulerTest, ActionsStartedDuringATickBeginNextFrame) {
    Scheduler().Start(Actions::Call([this] { Scheduler().Start(Actions::Call(Note("inner"))); }));
    RunFrames(1);
    EXPECT_TRUE(Log.empty());
    RunFrames(1);
    EXPECT_EQ(Log, (Names{"2:inner"}));
}

TEST_F(SchedulerTest, ThePerFrameHookRunsEveryFrameEvenAtTimeScaleZero) {
    int calls = 0;
    // The subscription is kept so it can be cancelled below, after which the count must stay at 3.
    Subscription s = Scheduler().OnUpdate().Subscribe([&] { ++calls; });
    TheEngine.GetTime().SetTimeScale(0);
    RunFrames(3);
    EXPECT_EQ(calls, 3);
    s.Cancel();
    RunFrames(1);
    EXPECT_EQ(calls, 3);
}

// A delay ends in the frame in which the elapsed time reaches it, at any frame rate: summed
// in float, 120 frames of 1/60 s fall short of 2 s and the delay took a frame more.
TEST(ActionScheduler, DelaysAndLerpsEndInTheFrameTheirTimeIsReachedAtEveryFrameRate) {
    struct Case {
        float Seconds;
        int Fps;
        int Frames;
    };
    // Frames is Seconds times Fps, for example 2.6 * 60 = 156.
    const Case cases[] = {{0.2f, 30, 6},  {0.2f, 60, 12},  {0.2f, 120, 24}, {1.5f, 30, 45},   {1.5f, 60, 90},
                          {1.5f, 120, 180}, {2.0f, 30, 60}, {2.0f, 60, 120}, {2.0f, 120, 240}, {0.9f, 60, 54},
                          {2.6f, 60, 156},  {2.6f, 30, 78}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Seconds << " s at " << c.Fps << " fps");
        Engine engine;
        int frame = 0, delayEnded = 0, lerpEnded = 0;
        engine.Scheduler().Start(Actions::Delay(c.Seconds, [&] { delayEnded = frame; }));
        engine.Scheduler().Start(Actions::Lerp(0, 1, c.Seconds, [](float) {}, [&] { lerpEnded = frame; }));
        // Five frames more than needed, so an action that ends late is reported with its actual
        // frame. A result of 0 means it did not end at all.
        while (frame < c.Frames + 5) {
            ++frame;
            engine.RunFrame(1.0f / static_cast<float>(c.Fps));
        }
        EXPECT_EQ(delayEnded, c.Frames);
        EXPECT_EQ(lerpEnded, c.Frames);
    }
}

}  // namespace
}  // namespace Brackenholt
