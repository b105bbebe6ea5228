// A place on the spawn border drawn ahead of time must land where drawing it at once would,
// and stay on the border of a rectangle that has moved or changed shape since.
#include <gtest/gtest.h>

#include "arena/BorderPoint.h"
#include "platform/core/Random.h"

namespace Brackenholt {
namespace {

bool OnBorder(Vec2 p, Vec2 low, Vec2 high) {
    bool side = (p.x == low.x || p.x == high.x) && p.y >= low.y && p.y <= high.y;
    bool cap = (p.y == low.y || p.y == high.y) && p.x >= low.x && p.x <= high.x;
    return side || cap;
}

TEST(BorderPoint, DrawsAsTheSpawnerAlwaysHasAndStaysOnABorderThatMoved) {
    const Vec2 low{-10.6f, -7}, high{10.6f, 6.2f};
    const Vec2 movedLow{93.3f, -47.1f}, movedHigh{117.9f, -33.9f};  // followed the hero, on a wider screen
    int sides[4] = {};
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Random ahead(seed), atOnce(seed);
        BorderPoint p = BorderPoint::Draw(ahead);
        // The draws of a point made at once: the pair of sides, then which side and where along it.
        Vec2 expected;
        if (atOnce.Range(0, 2) == 0) {
            expected.x = atOnce.Range(0, 2) == 0 ? low.x : high.x;
            expected.y = atOnce.Range(low.y, high.y);
        } else {
            expected.x = atOnce.Range(low.x, high.x);
            expected.y = atOnce.Range(0, 2) == 0 ? low.y : high.y;
        }
        Vec2 at = p.On(low, high);
        ASSERT_EQ(at.x, expected.x) << seed;
        ASSERT_EQ(at.y, expected.y) << seed;
        ASSERT_EQ(ahead.State(), atOnce.State()) << "as many draws";
        ASSERT_TRUE(OnBorder(p.On(movedLow, movedHigh), movedLow, movedHigh)) << seed;
        ++sides[static_cast<int>(p.Edge)];
    }
    for (int n : sides) EXPECT_GT(n, 60) << "every side comes up";
}

TEST(BorderPoint, ItsEndsAreTheRectanglesCorners) {
    const Vec2 low{0.1f, -3.3f}, high{7.7f, 0.7f};
    struct Case {
        BorderPoint::Side Edge;
        float Along;
        Vec2 At;
    };
    using S = BorderPoint::Side;
    for (Case c : {Case{S::Left, 0, low}, Case{S::Left, 1, {low.x, high.y}}, Case{S::Right, 1, high},
                   Case{S::Bottom, 1, {high.x, low.y}}, Case{S::Top, 0, {low.x, high.y}}}) {
        Vec2 at = BorderPoint{c.Edge, c.Along}.On(low, high);
        EXPECT_EQ(at.x, c.At.x) << static_cast<int>(c.Edge) << " " << c.Along;
        EXPECT_EQ(at.y, c.At.y) << static_cast<int>(c.Edge) << " " << c.Along;
    }
}

}  // namespace
}  // namespace Brackenholt
