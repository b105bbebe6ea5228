/*
 * Checks the ranges, the spread and the repeatability of the random draws. Each generator gets a
 * fixed seed, so a test sees the same draws on every run and its statistical tolerances cannot
 * fail by chance from one run to the next. Float ranges include both ends, while integer ranges
 * leave out the upper one.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace Brackenholt {
namespace {

TEST(Random, FloatDrawReachesBothEndsAndNeverLeavesThem) {
    struct Case {
        float A, B;
    };
    for (Case c : {Case{0, 1}, Case{-2.5f, 7.25f}, Case{3, 3}}) {
        SCOPED_TRACE(std::to_string(c.A) + ".." + std::to_string(c.B));
        Random rng(42);
        bool sawLow = false, sawHigh = false;
        // Each end has a chance of 2^-24 a draw; this many draws see both with a fixed seed.
        for (long i = 0; i < 200'000'000L && !(sawLow && sawHigh); ++i) {
            float v = rng.Range(c.A, c.B);
            ASSERT_GE(v, c.A);
            ASSERT_LE(v, c.B);
            sawLow = sawLow || v == c.A;
            sawHigh = sawHigh || v == c.B;
        }
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawHigh);
    }
}

TEST(Random, IntegerDrawExcludesTheUpperBound) {
    struct Case {
        int A, B;
        std::vector<int> Values;
    };
    // The last two rows have an empty or reversed range, and both must yield the lower bound.
    const std::vector<Case> cases = {
        {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}}, {5, 6, {5}}, {5, 5, {5}}, {5, 4, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.A) + ".." + std::to_string(c.B));
        Random rng(7);
        std::map<int, int> counts;
        const int draws = 30000;
        for (int i = 0; i < draws; ++i) ++counts[rng.Range(c.A, c.B)];
        std::vector<int> seen;
        for (auto& [value, n] : counts) {
            seen.push_back(value);
            double expected = static_cast<double>(draws) / static_cast<double>(c.Values.size());
            // For 0..3 that is 10000 draws per value, give or take 500.
            EXPECT_NEAR(n, expected, expected * 0.05) << value;
        }
        // The map iterates in ascending key order, so seen compares directly with the sorted
        // Values.
        EXPECT_EQ(seen, c.Values);
    }
}

TEST(Random, IntegerDrawOverTheWholeRangeStaysInside) {
    Random rng(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        int v = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, ElementAndTakeOutChooseEveryEntryUniformly) {
    Random rng(11);
    const std::vector<std::string> list = {"a", "b", "c", "d"};
    std::map<std::string, int> picks;
    for (int i = 0; i < 20000; ++i) ++picks[rng.Element(list)];
    ASSERT_EQ(picks.size(), 4u);
    for (auto& [name, n] : picks) EXPECT_NEAR(n, 5000, 300) << name;

    std::map<int, int> firstTaken;
    for (int round = 0; round < 8000; ++round) {
        // A fresh bag each round makes every draw a first draw from four entries, so each value is
        // expected 8000 / 4 = 2000 times.
        std::vector<int> bag = {0, 1, 2, 3};
        int taken = rng.TakeOut(bag);
        ++firstTaken[taken];
        ASSERT_EQ(bag.size(), 3u);
        EXPECT_FALSE(std::count(bag.begin(), bag.end(), taken));
        EXPECT_TRUE(std::is_sorted(bag.begin(), bag.end()));  // the rest keep their order
    }
    for (auto& [value, n] : firstTaken) EXPECT_NEAR(n, 2000, 200) << value;

    std::vector<int> bag = {1, 2, 3, 4, 5};
    std::vector<int> out;
    while (!bag.empty()) out.push_back(rng.TakeOut(bag));
    // Sorting removes the random order, so the comparison shows that no entry was lost or returned
    // twice.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
    Random a(99), b(99), c(100);
    std::vector<std::uint32_t> da, db, dc;
    for (int i = 0; i < 16; ++i) {
        da.push_back(a.NextU32());
        db.push_back(b.NextU32());
        dc.push_back(c.NextU32());
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    // Seeding again after 16 draws restarts the sequence from its first number.
    a.Seed(99);
    EXPECT_EQ(a.NextU32(), da[0]);
}

}  // namespace
}  // namespace Brackenholt
