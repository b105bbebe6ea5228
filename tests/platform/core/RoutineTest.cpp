/*
 * Checks when coroutine routines run and when their frames are freed. Calling a routine function
 * only creates it; StartRoutine ties it to a host object and runs it to its first wait, and each
 * engine frame then resumes it once. A routine ends when its body finishes, its host is destroyed
 * or the engine's routine list is cleared.
 */
#include "platform/core/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Brackenholt {
namespace {

// Sets its flag when the routine's frame is torn down.
struct Alive {
    // The flag must outlive the routine's frame, because the destructor writes through this
    // pointer.
    bool* Flag;
    explicit Alive(bool* flag) : Flag(flag) { *flag = true; }
    ~Alive() { *Flag = false; }
};

Routine CountFrames(int* count, bool* alive) {
    // The loop below never ends, so this guard is destroyed only when the suspended frame itself
    // is.
    Alive guard(alive);
    for (;;) {
        ++*count;
        co_await WaitForEndOfFrame{};
    }
}

Routine Steps(std::vector<std::string>* log, GameObject* host, bool destroyHost) {
    log->push_back("begin");
    co_await WaitForEndOfFrame{};
    log->push_back("second");
    if (destroyHost) host->Destroy();
    log->push_back("after destroy");
    co_await WaitForEndOfFrame{};
    log->push_back("third");
}

TEST(Routine, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
    Engine engine;
    GameObject* host = engine.GetWorld().CreateObject("host");
    std::vector<std::string> log;
    StartRoutine(*host, Steps(&log, host, false));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.back(), "after destroy");
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.back(), "third");
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routine, EndsWithItsHostAndItsFrameIsFreed) {
    int hostCount = 0, otherCount = 0;
    bool hostAlive = false, otherAlive = false;
    Engine engine;  // after the flags: its teardown ends the other routine
    GameObject* host = engine.GetWorld().CreateObject("host");
    GameObject* other = engine.GetWorld().CreateObject("other");
    StartRoutine(*host, CountFrames(&hostCount, &hostAlive));
    StartRoutine(*other, CountFrames(&otherCount, &otherAlive));
    engine.RunFrame(1.0f / 60);
    engine.GetTime().SetTimeScale(0);  // routines go on while paused
    engine.RunFrame(1.0f / 60);
    // One run at the start and one for each of the two frames, the paused one included.
    EXPECT_EQ(hostCount, 3);
    host->Destroy();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(hostCount, 3);
    EXPECT_FALSE(hostAlive);
    EXPECT_EQ(otherCount, 4);
    EXPECT_TRUE(otherAlive);
    // Frees a routine that is still waiting, which runs its guard's destructor.
    engine.Routines().Clear();
    EXPECT_FALSE(otherAlive);
}

TEST(Routine, ARoutineThatDestroysItsHostFinishesThatStepOnly) {
    Engine engine;
    GameObject* host = engine.GetWorld().CreateObject("host");
    std::vector<std::string> log;
    StartRoutine(*host, Steps(&log, host, true));
    engine.RunFrame(1.0f / 60);
    engine.RunFrame(1.0f / 60);
    // Destroy does not cut off the running step, so "after destroy" is still logged. The next
    // frame does not resume the routine, so "third" is missing.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "second", "after destroy"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routine, StartingOnADestroyedHostRunsNothing) {
    Engine engine;
    GameObject* host = engine.GetWorld().CreateObject("host");
    host->Destroy();
    std::vector<std::string> log;
    // The arguments are evaluated first, so the routine already exists here; the empty log shows
    // that its body never began.
    StartRoutine(*host, Steps(&log, host, false));
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace Brackenholt
