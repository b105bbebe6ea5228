#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brackenholt {
namespace {

// A bar's fill is held to [0, 1], and an undefined one (0 / 0) is empty: it is drawn as
// geometry, and NaN geometry crashes the software renderer.
TEST(UiImage, FillAmountIsHeldToZeroToOneAndNaNIsEmpty) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float Given, Kept;
    };
    const Row rows[] = {{0.5f, 0.5f}, {1, 1},    {0, 0},   {2, 1}, {-0.1f, 0}, {inf, 1},
                        {-inf, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Row& r : rows) {
        UiImage image;
        image.SetFillAmount(r.Given);
        EXPECT_EQ(image.FillAmount, r.Kept) << r.Given;
    }
}

}  // namespace
}  // namespace Brackenholt
