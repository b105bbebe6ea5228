/*
 * Checks which handlers a state machine calls and how its per-state frame counter moves. The
 * fixture gives every state handlers that write to one log, with the counter's value at the moment
 * of the call, so one comparison covers both the order and the count. A test must call StartState
 * before it updates or changes state.
 */
#include "platform/core/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brackenholt {
namespace {

enum class Mode { Idle, Walk, Attack };

class StateMachineTest : public testing::Test {
protected:
    void SetUp() override {
        for (Mode m : {Mode::Idle, Mode::Walk, Mode::Attack}) {
            std::string n = m == Mode::Idle ? "idle" : m == Mode::Walk ? "walk" : "attack";
            auto& s = mMachine.AddState(m);
            s.OnEnter = [this, n] {
                // Reads the counter when the handler runs, not when it is set up, which shows
                // whether the reset comes before or after the enter call.
                mLog.push_back(n + ".enter@" + std::to_string(mMachine.FrameCountOfCurrentState()));
            };
            s.OnExit = [this, n] { mLog.push_back(n + ".exit"); };
            s.OnUpdate = [this, n] {
                mLog.push_back(n + ".update@" + std::to_string(mMachine.FrameCountOfCurrentState()));
            };
            s.OnFixedUpdate = [this, n] { mLog.push_back(n + ".fixed"); };
        }
    }
    StateMachine<Mode> mMachine;
    std::vector<std::string> mLog;
};

TEST_F(StateMachineTest, CounterIsZeroAfterStartOneAfterAChangeAndCountsUpdates) {
    mMachine.StartState(Mode::Idle);
    EXPECT_EQ(mMachine.FrameCountOfCurrentState(), 0);
    mMachine.Update();
    mMachine.Update();
    EXPECT_EQ(mMachine.FrameCountOfCurrentState(), 2);
    mMachine.ChangeState(Mode::Walk);
    EXPECT_EQ(mMachine.FrameCountOfCurrentState(), 1);
    mMachine.FixedUpdate();  // physics steps do not count
    EXPECT_EQ(mMachine.FrameCountOfCurrentState(), 1);
    // Update raises the counter after its handler, hence 0 and then 1. ChangeState sets it to 1
    // before the enter handler, hence walk.enter@1.
    EXPECT_EQ(mLog, (std::vector<std::string>{"idle.enter@0", "idle.update@0", "idle.update@1", "idle.exit",
                                              "walk.enter@1", "walk.fixed"}));
}

TEST_F(StateMachineTest, AChangeMadeInsideAnUpdateReadsTwoAtTheNextUpdate) {
    mMachine.StartState(Mode::Idle);
    // Adding an id that already exists gives back the same state, so this replaces only its update
    // handler.
    mMachine.AddState(Mode::Idle).OnUpdate = [this] { mMachine.ChangeState(Mode::Attack); };
    mMachine.Update();
    EXPECT_EQ(mMachine.CurrentStateId(), Mode::Attack);
    // The change sets the counter to 1, and the Update still in progress then adds its own 1.
    EXPECT_EQ(mMachine.FrameCountOfCurrentState(), 2);
    mLog.clear();
    mMachine.Update();
    EXPECT_EQ(mLog, (std::vector<std::string>{"attack.update@2"}));
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateDoesNothing) {
    mMachine.StartState(Mode::Walk);
    mMachine.Update();
    mLog.clear();
    mMachine.ChangeState(Mode::Walk);
    // A real change would leave the counter at 1 as well, so the empty log is what shows that no
    // exit or enter ran.
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mMachine.FrameCountOfCurrentState(), 1);
}

}  // namespace
}  // namespace Brackenholt
