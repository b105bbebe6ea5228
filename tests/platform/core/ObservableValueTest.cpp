/*
 * Checks when an observable value calls its subscribers and which value each call receives.
 * Assigning a different value runs all subscribers in order before the assignment returns, and a
 * subscriber may assign again, which nests a full pass inside the current one. An equal value
 * starts no pass. Most subscriptions here drop their handle and stay active; a kept handle is what
 * allows a cancel.
 */
#include "platform/core/ObservableValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Brackenholt {
namespace {

TEST(ObservableValue, NestedAssignmentRunsAFullInnerPassThenTheOuterGoesOnWithItsValue) {
    ObservableValue<int> level(0);
    std::vector<std::string> log;
    // The first subscriber turns 5 into 6 once, as a level-up rule would.
    level.Register([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 5) level = 6;
    });
    level.Register([&](int v) { log.push_back("b" + std::to_string(v)); });
    level.Register([&](int v) { log.push_back("c" + std::to_string(v)); });

    level = 5;
    // The outer pass keeps its own 5 while the inner one delivers 6, so b and c hear the newer
    // value first and the older one last.
    const std::vector<std::string> expected = {"a5", "a6", "b6", "c6", "b5", "c5"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(level.Value(), 6);  // the stored value is the newest, whatever the outer pass passed on
}

TEST(ObservableValue, NestedPassesCanGoSeveralLevelsDeep) {
    ObservableValue<int> v(0);
    std::vector<int> seen;
    v.Register([&](int x) {
        seen.push_back(x);
        // Each call below 3 assigns the next number before the second subscriber has run. That one
        // is therefore reached from the inside out: 103, 102, 101.
        if (x < 3) v = x + 1;
    });
    v.Register([&](int x) { seen.push_back(100 + x); });
    v = 1;
    const std::vector<int> expected = {1, 2, 3, 103, 102, 101};
    EXPECT_EQ(seen, expected);
}

// Returns 1 if the assignment notified the subscriber and 0 if not. Register itself makes no call,
// so the initial value is not counted.
template <class T>
int NotificationsFor(T initial, T assigned) {
    ObservableValue<T> v(initial);
    int calls = 0;
    v.Register([&](T) { ++calls; });
    v = assigned;
    return calls;
}

TEST(ObservableValue, AnEqualValueNotifiesNobodyAndFloatsCompareExactly) {
    EXPECT_EQ(NotificationsFor(3, 3), 0);
    EXPECT_EQ(NotificationsFor(3, 4), 1);
    EXPECT_EQ(NotificationsFor(true, true), 0);
    EXPECT_EQ(NotificationsFor(true, false), 1);
    EXPECT_EQ(NotificationsFor(0.3f, 0.1f + 0.2f), 0);  // the float sum rounds to 0.3f exactly
    EXPECT_EQ(NotificationsFor(0.3f, std::nextafter(0.3f, 1.0f)), 1);
    EXPECT_EQ(NotificationsFor(1.0f, 1.0f - 1e-7f), 1);
    EXPECT_EQ(NotificationsFor(0.0f, -0.0f), 0);  // == says they are equal
}

TEST(ObservableValue, RegisterWithInitValueCallsAtOnceThenOnChanges) {
    ObservableValue<float> v(2.5f);
    // A bystander that is never cancelled; it accounts for the subscriber count of 1 at the end.
    v.Register([](float) {});
    std::vector<float> seen;
    Subscription s = v.RegisterWithInitValue([&](float x) { seen.push_back(x); });
    EXPECT_EQ(seen, std::vector<float>{2.5f});
    v = 2.5f;
    v = 4.0f;
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 4.0f}));
    s.Cancel();
    v = 5.0f;
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(v.SubscriberCount(), 1u);
}

TEST(ObservableValue, CombineLatestFiresOnEitherChangeWithBothValues) {
    ObservableValue<int> level(1);
    ObservableValue<bool> unlocked(false);
    std::vector<std::string> seen;
    Subscription s = CombineLatest<int, bool>(
        level, unlocked, [&](int l, bool u) { seen.push_back(std::to_string(l) + (u ? "+" : "-")); });
    // Combining makes no call at the start, so the first entry is already "2-".
    level = 2;
    unlocked = true;
    unlocked = true;  // no change, no notice
    level = 3;
    EXPECT_EQ(seen, (std::vector<std::string>{"2-", "2+", "3+"}));

    s.Cancel();  // one cancel ends both halves
    level = 4;
    unlocked = false;
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(level.SubscriberCount(), 0u);
    EXPECT_EQ(unlocked.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace Brackenholt
