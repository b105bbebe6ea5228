// Every list of listeners (observable values, signals, the scheduler's per-frame hook) must
// survive listeners that cancel or subscribe while it is being called.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "platform/core/Signal.h"

namespace Brackenholt {
namespace {

using Listener = std::function<void()>;

// Adapts an observable value to the Add, Fire and Count calls that the shared tests use. The
// wrapper lambda drops the value, since those tests only care who is called.
struct ObservableSource {
    ObservableValue<int> Value{0};
    Subscription Add(Listener fn) {
        return Value.Register([fn](int) { fn(); });
    }
    // The new value must differ from the old one, because assigning an equal value notifies
    // nobody.
    void Fire() { Value = Value.Value() + 1; }
    std::size_t Count() const { return Value.SubscriberCount(); }
};

struct SignalSource {
    Signal<int> Event;
    Subscription Add(Listener fn) {
        return Event.Subscribe([fn](int) { fn(); });
    }
    void Fire() { Event.Trigger(7); }
    std::size_t Count() const { return Event.SubscriberCount(); }
};

// Here a pass is a whole engine frame. The source owns its engine, which is separate from the one
// a test creates for its game objects.
struct SchedulerHookSource {
    Engine TheEngine;
    Subscription Add(Listener fn) { return TheEngine.Scheduler().OnUpdate().Subscribe(std::move(fn)); }
    void Fire() { TheEngine.RunFrame(1.0f / 60.0f); }
    std::size_t Count() { return TheEngine.Scheduler().OnUpdate().SubscriberCount(); }
};

template <class Source>
class ListenerListTest : public testing::Test {
protected:
    // Subscribes a listener that logs its name and then runs `then`.
    void Listen(const std::string& name, Listener then = {}) {
        // Handles are stored in the order of the Listen calls, so mSubs[i] belongs to the i-th
        // listener, counted from 0; the tests cancel by that index. The lambda holds its own
        // copies of name and then, so it does not depend on the caller's arguments.
        mSubs.push_back(mSource.Add([this, name, then] {
            mLog.push_back(name);
            if (then) then();
        }));
    }
    // Clears the log first, so the result holds the calls of this one pass only, in call order.
    std::vector<std::string> Pass() {
        mLog.clear();
        mSource.Fire();
        return mLog;
    }

    Source mSource;
    std::vector<Subscription> mSubs;
    std::vector<std::string> mLog;
};

using Sources = testing::Types<ObservableSource, SignalSource, SchedulerHookSource>;
TYPED_TEST_SUITE(ListenerListTest, Sources);

using Names = std::vector<std::string>;

TYPED_TEST(ListenerListTest, CancelledDuringAPassIsNotCalledLaterInIt) {
    // a cancels itself and c; b and d go on.
    this->Listen("a", [this] {
        // The listener cancels itself while it is still running, then c, whose turn has not come
        // yet. The source must neither break the running call nor reach c.
        this->mSubs[0].Cancel();
        this->mSubs[2].Cancel();
    });
    this->Listen("b");
    this->Listen("c");
    this->Listen("d");
    EXPECT_EQ(this->Pass(), (Names{"a", "b", "d"}));
    EXPECT_EQ(this->Pass(), (Names{"b", "d"}));
    EXPECT_EQ(this->mSource.Count(), 2u);
}

TYPED_TEST(ListenerListTest, CancellingAnEarlierOneDuringAPassKeepsTheOrder) {
    this->Listen("a");
    // a has already been called at this point. If its entry were erased at once and the rest moved
    // up, an index-based pass would step over c.
    this->Listen("b", [this] { this->mSubs[0].Cancel(); });
    this->Listen("c");
    EXPECT_EQ(this->Pass(), (Names{"a", "b", "c"}));
    EXPECT_EQ(this->Pass(), (Names{"b", "c"}));
}

TYPED_TEST(ListenerListTest, AddedDuringAPassWaitsForTheNextOne) {
    bool added = false;
    this->Listen("a", [this, &added] {
        // Without this guard the second pass would subscribe another listener and the final count
        // would be 4.
        if (added) return;
        added = true;
        this->Listen("new");
    });
    this->Listen("b");
    EXPECT_EQ(this->Pass(), (Names{"a", "b"}));
    EXPECT_EQ(this->Pass(), (Names{"a", "b", "new"}));
    EXPECT_EQ(this->mSource.Count(), 3u);
}

TYPED_TEST(ListenerListTest, ManyChangesDuringOnePassLeaveAConsistentList) {
    for (int i = 0; i < 20; ++i) this->Listen("l" + std::to_string(i));
    int round = 0;
    // One listener cancels every other one and adds ten more, in the same pass.
    this->Listen("churn", [this, &round] {
        if (round++ > 0) return;
        // churn was subscribed last, so all 20 others have already run in this pass: the first
        // pass still logs 20 + 1 = 21 calls, and the cancels show only in the next one.
        for (std::size_t i = 0; i < 20; i += 2) this->mSubs[i].Cancel();
        for (int i = 0; i < 10; ++i) this->Listen("n" + std::to_string(i));
    });
    EXPECT_EQ(this->Pass().size(), 21u);
    Names second = this->Pass();
    // The ten odd-numbered listeners that are left, churn itself and the ten new ones, in order of
    // subscription: l1 comes first and n9 last.
    EXPECT_EQ(second.size(), 10u + 1u + 10u);
    EXPECT_EQ(second.front(), "l1");
    EXPECT_EQ(second.back(), "n9");
    EXPECT_EQ(this->mSource.Count(), 21u);
}

TYPED_TEST(ListenerListTest, CancelsBetweenPassesKeepTheOthersInOrder) {
    for (int i = 0; i < 9; ++i) this->Listen(std::to_string(i));
    // Cancelling 4 again must not lower the count a second time: 9 listeners less 4 different ones
    // leave 5.
    for (std::size_t i : {4u, 0u, 8u, 4u, 6u}) this->mSubs[i].Cancel();  // 4 twice
    EXPECT_EQ(this->mSource.Count(), 5u);
    EXPECT_EQ(this->Pass(), (Names{"1", "2", "3", "5", "7"}));
    this->Listen("9");
    for (std::size_t i : {1u, 2u, 3u}) this->mSubs[i].Cancel();
    // Handles keep pointing at their own listener although others around them are gone: index 2 is
    // cancelled, while index 5 still stands for "5".
    EXPECT_FALSE(this->mSubs[2].IsActive());
    EXPECT_TRUE(this->mSubs[5].IsActive());
    EXPECT_EQ(this->Pass(), (Names{"5", "7", "9"}));
    EXPECT_EQ(this->mSource.Count(), 3u);
}

TYPED_TEST(ListenerListTest, ABoundListenerEndsWhenItsObjectIsDestroyedEvenMidPass) {
    // This engine never runs a frame, so the bound listeners must end through Destroy itself and
    // not through a later cleanup stage.
    Engine engine;
    GameObject* early = engine.GetWorld().CreateObject("early");
    GameObject* late = engine.GetWorld().CreateObject("late");
    this->Listen("a", [late] { late->Destroy(); });
    this->Listen("late");
    this->mSubs.back().BindTo(*late);
    this->Listen("early");
    this->mSubs.back().BindTo(*early);
    // `late` dies during the pass, before its listener's turn: it is not called.
    EXPECT_EQ(this->Pass(), (Names{"a", "early"}));
    early->Destroy();
    EXPECT_EQ(this->Pass(), (Names{"a"}));
    EXPECT_FALSE(this->mSubs[1].IsActive());
    EXPECT_FALSE(this->mSubs[2].IsActive());
    EXPECT_TRUE(this->mSubs[0].IsActive());
}

// Nested passes: a listener that fires the same source again.
template <class Source>
void CheckNestedPass() {
    Source source;
    std::vector<std::string> log;
    int depth = 0;
    std::vector<Subscription> subs;
    subs.push_back(source.Add([&] {
        log.push_back("a" + std::to_string(depth));
        // Only the outermost call fires again; without the check the recursion would not end.
        if (depth == 0) {
            ++depth;
            source.Fire();
            --depth;
        }
    }));
    subs.push_back(source.Add([&] {
        log.push_back("b" + std::to_string(depth));
        if (depth == 1) subs[1].Cancel();  // cancelled in the inner pass: the outer skips it
    }));
    subs.push_back(source.Add([&] { log.push_back("c" + std::to_string(depth)); }));
    source.Fire();
    // The outer pass logs a0 and fires the inner one, which logs a1, b1 and c1 and cancels b. Back
    // in the outer pass depth is 0 again, b is skipped and c0 follows.
    EXPECT_EQ(log, (Names{"a0", "a1", "b1", "c1", "c0"}));
    EXPECT_EQ(source.Count(), 2u);
}

// The scheduler hook is left out: firing it from a listener would run a frame inside a frame.
TEST(ListenerList, NestedPassesOfObservablesAndSignals) {
    CheckNestedPass<ObservableSource>();
    CheckNestedPass<SignalSource>();
}

TEST(Signal, TriggerWithoutSubscribersDoesNothingAndArgumentsArrive) {
    Signal<int, std::string> s;
    s.Trigger(1, "nobody");
    std::vector<std::string> seen;
    // The returned handle is dropped, yet the listener stays subscribed: destroying a Subscription
    // does not cancel it.
    s.Subscribe([&](int n, std::string t) { seen.push_back(std::to_string(n) + t); });
    s.Subscribe([&](int n, std::string t) { seen.push_back(t + std::to_string(n)); });
    s.Trigger(2, "x");
    EXPECT_EQ(seen, (Names{"2x", "x2"}));
}

TEST(Subscription, CancelTwiceOrAfterTheSourceIsGoneIsHarmless) {
    Subscription s;
    {
        Signal<> sig;
        s = sig.Subscribe([] {});
        EXPECT_TRUE(s.IsActive());
        s.Cancel();
        s.Cancel();
        EXPECT_FALSE(s.IsActive());
        // Subscribes again and leaves the listener active, so that this time the signal goes away
        // first. The handle must notice that and report itself inactive.
        s = sig.Subscribe([] {});
    }
    EXPECT_FALSE(s.IsActive());
    s.Cancel();
}

TEST(Subscription, BindingToAnAlreadyDestroyedObjectEndsItAtOnce) {
    Engine engine;
    GameObject* o = engine.GetWorld().CreateObject("o");
    o->Destroy();
    Signal<> sig;
    int calls = 0;
    // Destroy has already happened, so no later event could end this listener; BindTo has to check
    // the object's state when it is called.
    sig.Subscribe([&] { ++calls; }).BindTo(*o);
    sig.Trigger();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Brackenholt
