/*
 * Adds frame times to a report and checks the statistics, the JSON text and the file made from
 * them. Sections are added as callbacks that return JSON text, and they are called when the report
 * is turned into text, not before.
 */
#include "platform/app/RunReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Brackenholt {
namespace {

// The rank is p * (n - 1) in sorted order, with a straight line between neighbours. For 1, 2, 3, 4
// the 95th percentile has rank 2.85, so it is 3 + 0.85 * 1 = 3.85. No frames at all give zeros.
TEST(RunReport, PercentilesInterpolateBetweenRanks) {
    struct Case {
        std::vector<double> Times;
        double Median, P95, Max;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, 0},
        {{7}, 7, 7, 7},
        {{4, 1, 3, 2}, 2.5, 3.85, 4},
        {{5, 5, 5, 100}, 5, 85.75, 100},
        // Percentiles are kept to the microsecond, so that hours of frames stay small; the maximum exactly.
        {{16.6666, 16.6666, 33.3334}, 16.667, 31.6664, 33.3334},
    };
    for (const Case& c : cases) {
        RunReport report;
        for (double t : c.Times) report.AddFrameTime(t);
        RunReport::FrameStats s = report.FrameTimes();
        EXPECT_DOUBLE_EQ(s.Median, c.Median) << c.Times.size();
        EXPECT_DOUBLE_EQ(s.P95, c.P95) << c.Times.size();
        EXPECT_DOUBLE_EQ(s.Max, c.Max) << c.Times.size();
    }
    RunReport hundred;
    // Added from high to low, so the report has to order the times itself. Rank 94.05 lies between
    // 95 and 96 and gives 95.05.
    for (int i = 100; i >= 1; --i) hundred.AddFrameTime(i);
    EXPECT_DOUBLE_EQ(hundred.FrameTimes().P95, 95.05);
    EXPECT_DOUBLE_EQ(hundred.FrameTimes().Median, 50.5);
}

TEST(RunReport, JsonHoldsFramesTimesObjectsAndSections) {
    RunReport report;
    for (double t : {1.0, 2.0, 3.0}) report.AddFrameTime(t);
    report.SetObjectCount(42);
    int calls = 0;
    report.AddSection("game", [&calls] {
        ++calls;
        return std::string(R"({"level": 3, "coins": [1, 2]})");
    });
    report.AddSection("seed", [] { return std::string("7"); });
    EXPECT_EQ(calls, 0);  // sections are written with the report, not when added

    auto json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(json["frames"], 3);
    EXPECT_DOUBLE_EQ(json["frame_ms"]["median"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(json["frame_ms"]["p95"].get<double>(), 2.9);
    EXPECT_DOUBLE_EQ(json["frame_ms"]["max"].get<double>(), 3.0);
    EXPECT_EQ(json["objects"], 42);
    // A section's text is placed in the report as JSON, not as a quoted string, so its members can
    // be reached.
    EXPECT_EQ(json["game"]["level"], 3);
    EXPECT_EQ(json["game"]["coins"][1], 2);
    EXPECT_EQ(json["seed"], 7);
}

TEST(RunReport, WritesTheFileOrSaysWhyNot) {
    std::string path = testing::TempDir() + "/run_report_test.json";
    RunReport report;
    report.AddFrameTime(16.0);
    std::string error;
    ASSERT_TRUE(report.WriteFile(path, error)) << error;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), report.ToJson());
    std::remove(path.c_str());

    // The folder is missing and is not created, so writing fails and the reason is filled in.
    EXPECT_FALSE(report.WriteFile(testing::TempDir() + "/no/such/dir/r.json", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Brackenholt
