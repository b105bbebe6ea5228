/*
 * Feeds made-up frame times to a FrameSplitLog and reads its JSON summary back, checking that a
 * full log drops its oldest frames and that the figures cover just the frames asked for.
 */
#include "platform/app/FrameSplitLog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Brackenholt {
namespace {

FrameSplit Split(double update, double physics, double draw) { return FrameSplit{update, physics, draw}; }

TEST(FrameSplitLog, SummarisesTheLastFramesKeptByStage) {
    FrameSplitLog log(4);
    EXPECT_EQ(nlohmann::json::parse(log.SummaryJson())["frames"], 0);
    // Six frames into four places: the first two (the slow ones) are gone.
    for (double ms : {90.0, 80.0, 1.0, 2.0, 3.0, 4.0}) log.Add(Split(ms, ms * 10, ms * 100));
    // Added counts the two overwritten frames as well.
    EXPECT_EQ(log.Added(), 6u);

    nlohmann::json all = nlohmann::json::parse(log.SummaryJson());
    EXPECT_EQ(all["frames"], 4);
    EXPECT_DOUBLE_EQ(all["update"]["median"].get<double>(), 3.0);  // nearest rank of 1 2 3 4
    EXPECT_DOUBLE_EQ(all["update"]["p95"].get<double>(), 4.0);
    EXPECT_DOUBLE_EQ(all["physics"]["p95"].get<double>(), 40.0);
    EXPECT_DOUBLE_EQ(all["draw"]["median"].get<double>(), 300.0);
    // Totals are summed per frame, so the slowest kept one gives 4 + 40 + 400 = 444.
    EXPECT_DOUBLE_EQ(all["total"]["p95"].get<double>(), 444.0);

    nlohmann::json last = nlohmann::json::parse(log.SummaryJson(2));
    EXPECT_EQ(last["frames"], 2);
    EXPECT_DOUBLE_EQ(last["update"]["median"].get<double>(), 4.0);  // of 3 and 4
    // Asking for more frames than are kept gives the four there are.
    EXPECT_EQ(nlohmann::json::parse(log.SummaryJson(99))["frames"], 4);

    log.Clear();
    log.Add(Split(5, 0, 0));
    nlohmann::json fresh = nlohmann::json::parse(log.SummaryJson());
    // A count above 1 would mean frames from before Clear survived.
    EXPECT_EQ(fresh["frames"], 1);
    EXPECT_DOUBLE_EQ(fresh["total"]["median"].get<double>(), 5.0);
}

}  // namespace
}  // namespace Brackenholt
