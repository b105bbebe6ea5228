/*
 * Feeds argument lists, without a program name, to CommandLine::Parse and checks the result it
 * returns. An accepted list sets Run and fills Options; a refused one clears Run, gives exit code
 * 2 and puts the usage on Stderr; help and version clear Run too, but exit with 0 and write to
 * Stdout. Most tests walk a table of inputs, with SCOPED_TRACE naming the row that failed. The
 * option table and the list of screenshot events come from CommandLine itself, so the tests also
 * tie those lists to the help text and the parser.
 */
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Brackenholt {
namespace {

using Args = std::vector<std::string>;

// Check is a plain function pointer, so its lambdas cannot capture: each row judges the options by
// themselves.
struct GoodCase {
    Args Arguments;
    void (*Check)(const CommandLineOptions&);
};

TEST(CommandLine, GoodArgumentsFillTheOptions) {
    // Covers both spellings, "--name value" and "--name=value", and the largest unsigned 64-bit
    // seed, which a signed parse would refuse. In the last row a repeated option keeps its last
    // value, 7.
    const std::vector<GoodCase> cases = {
        {{},
         [](const CommandLineOptions& o) {
             // With no arguments the run is windowed, has neither a frame limit nor a seed, and
             // steps at a sixtieth of a second.
             EXPECT_FALSE(o.Headless);
             EXPECT_FALSE(o.Frames);
             EXPECT_FALSE(o.Seed);
             EXPECT_FLOAT_EQ(o.FixedDeltaTime, 1.0f / 60.0f);
         }},
        {{"--headless", "--frames", "600"},
         [](const CommandLineOptions& o) {
             EXPECT_TRUE(o.Headless);
             EXPECT_EQ(o.Frames, 600);
         }},
        {{"--frames=0"}, [](const CommandLineOptions& o) { EXPECT_EQ(o.Frames, 0); }},
        {{"--seed", "18446744073709551615"},
         [](const CommandLineOptions& o) { EXPECT_EQ(o.Seed, 18446744073709551615ull); }},
        {{"--fixed-dt", "0.02"}, [](const CommandLineOptions& o) { EXPECT_FLOAT_EQ(o.FixedDeltaTime, 0.02f); }},
        {{"--fixed-dt=1e-3"}, [](const CommandLineOptions& o) { EXPECT_FLOAT_EQ(o.FixedDeltaTime, 0.001f); }},
        {{"--scene", "PickupStress", "--data-dir", "/tmp/d", "--content-dir", "c d", "--report", "r.json"},
         [](const CommandLineOptions& o) {
             EXPECT_EQ(o.Scene, "PickupStress");
             EXPECT_EQ(o.DataDir, "/tmp/d");
             EXPECT_EQ(o.ContentDir, "c d");
             EXPECT_EQ(o.ReportFile, "r.json");
         }},
        {{"--frames", "5", "--frames", "7"}, [](const CommandLineOptions& o) { EXPECT_EQ(o.Frames, 7); }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        CommandLineResult r = CommandLine::Parse(cases[i].Arguments);
        // ASSERT ends the whole test at the first refused row, since its options would mean
        // nothing to Check.
        ASSERT_TRUE(r.Run) << r.Stderr;
        EXPECT_EQ(r.Stderr, "");
        cases[i].Check(r.Options);
    }
}

TEST(CommandLine, UnknownOrMalformedOptionsGiveUsageAndTwo) {
    // The rows cover unknown words, missing or empty values, numbers with a sign, a prefix or
    // trailing letters, a value given to a flag, and a stray argument at the end. In "--frames
    // --headless" the second option is not swallowed as the value. The smallest positive float is
    // about 1.4e-45, so 1e-50 becomes 0 and fails like a plain 0.
    const std::vector<Args> cases = {
        {"--nope"},
        {"headless"},
        {"-h"},
        {"--frames"},
        {"--frames", "--headless"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--frames="},
        {"--seed", "-3"},
        {"--seed", "0x10"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "-0.5"},
        {"--fixed-dt", "abc"},
        {"--fixed-dt", "inf"},
        {"--fixed-dt", "nan"},
        {"--fixed-dt", "1e-50"},  // above 0, but no frame time as a float
        {"--scene"},
        {"--report="},
        {"--headless=yes"},
        {"--headless", "--frames", "3", "extra"},
    };
    for (const Args& args : cases) {
        // Reads args[0], so a row here must hold at least one argument.
        SCOPED_TRACE(testing::Message() << args.size() << " args, first " << args[0]);
        CommandLineResult r = CommandLine::Parse(args);
        EXPECT_FALSE(r.Run);
        EXPECT_EQ(r.ExitCode, 2);
        // Usage after an error belongs on Stderr alone, which keeps Stdout clean for whoever reads
        // the program's output.
        EXPECT_EQ(r.Stdout, "");
        EXPECT_NE(r.Stderr.find("usage: brackenholt"), std::string::npos) << r.Stderr;
    }
}

TEST(CommandLine, HelpAndVersionPrintToStdoutAndExitZero) {
    // The unknown "--nope" comes after "--help" and must not turn the request into an error.
    CommandLineResult help = CommandLine::Parse(Args{"--headless", "--help", "--nope"});
    EXPECT_FALSE(help.Run);
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(help.Stderr, "");
    // Ties the help text to the table: an option added there has to show up in the help as well.
    for (const CommandLineOption& o : CommandLine::Table())
        EXPECT_NE(help.Stdout.find(std::string(o.Name)), std::string::npos) << o.Name;

    CommandLineResult version = CommandLine::Parse(Args{"--version"});
    EXPECT_FALSE(version.Run);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Stdout, std::string("brackenholt ") + BRACKENHOLT_VERSION + "\n");
}

TEST(CommandLine, TheRunAndToolOptionsParse) {
    // Repeated screenshots add up in the order given, unlike "--frames", where the last one wins.
    // The value splits at its first colon, so "0:dir/b:c.png" is frame 0 and file "dir/b:c.png".
    CommandLineResult r =
        CommandLine::Parse(Args{"--autoplay", "--autoplay-shop", "--bench-crowd", "--runs", "3", "--difficulty", "2", "--screenshot",
                                "10:a.png", "--screenshot=0:dir/b:c.png", "--record", "rec", "--replay", "rep"});
    ASSERT_TRUE(r.Run) << r.Stderr;
    const CommandLineOptions& o = r.Options;
    EXPECT_TRUE(o.Autoplay);
    EXPECT_TRUE(o.AutoplayShop);
    EXPECT_TRUE(o.BenchCrowd);
    EXPECT_EQ(o.Runs, 3);
    EXPECT_EQ(o.Difficulty, 2);
    // ASSERT, because the lines below index into the vector.
    ASSERT_EQ(o.Screenshots.size(), 2u);
    EXPECT_EQ(o.Screenshots[0].Frame, 10);
    EXPECT_EQ(o.Screenshots[0].File, "a.png");
    EXPECT_EQ(o.Screenshots[1].Frame, 0);
    EXPECT_EQ(o.Screenshots[1].File, "dir/b:c.png");
    EXPECT_EQ(o.RecordFile, "rec");
    EXPECT_EQ(o.ReplayFile, "rep");

    // Runs start at 1, and difficulty 3 is refused where 2 passed above. A screenshot needs a
    // whole frame number from 0 up, a colon and a file name that is not empty.
    const std::vector<Args> bad = {{"--runs", "0"},        {"--difficulty", "3"},       {"--difficulty", "-1"},
                                   {"--screenshot", "10"}, {"--screenshot", "x:a.png"}, {"--screenshot", "-1:a"},
                                   {"--screenshot", "5:"}};
    for (const Args& args : bad) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        CommandLineResult e = CommandLine::Parse(args);
        EXPECT_EQ(e.ExitCode, 2);
        EXPECT_NE(e.Stderr.find("usage:"), std::string::npos);
    }
}

TEST(CommandLine, ScreenshotOnTakesAnEventAnOptionalOccurrenceAndAFile) {
    // The value reads event, optional #occurrence, colon, file. "boss#3:d/b:c.png" gives the third
    // boss event and the file "d/b:c.png"; without a # the occurrence is 1, the same as "#1".
    CommandLineResult r = CommandLine::Parse(Args{"--screenshot-on", "levelup:a.png", "--screenshot-on=boss#3:d/b:c.png",
                                                  "--screenshot-on", "start#1:s.png"});
    ASSERT_TRUE(r.Run) << r.Stderr;
    const std::vector<EventScreenshotRequest>& shots = r.Options.EventScreenshots;
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].Event, "levelup");
    EXPECT_EQ(shots[0].Occurrence, 1);
    EXPECT_EQ(shots[0].File, "a.png");
    EXPECT_EQ(shots[1].Event, "boss");
    EXPECT_EQ(shots[1].Occurrence, 3);
    EXPECT_EQ(shots[1].File, "d/b:c.png");
    EXPECT_EQ(shots[2].Occurrence, 1);
    // Each name the parser advertises must also be accepted, so the list and the check cannot
    // drift apart.
    for (std::string_view event : CommandLine::ScreenshotEvents())
        EXPECT_TRUE(CommandLine::Parse(Args{"--screenshot-on", std::string(event) + ":x.png"}).Run) << event;

    // Occurrences count from 1, so "#0" fails, as does a # with no number. Event names are matched
    // by exact case, and a frame number is no event: "10:a.png" is a value for "--screenshot".
    const std::vector<std::string> bad = {"levelup",  "levelup:", ":a.png",     "dragon:a.png", "levelup#0:a.png",
                                          "levelup#:a", "levelup#x:a", "levelup#-2:a", "Levelup:a.png", "10:a.png"};
    for (const std::string& value : bad) {
        SCOPED_TRACE(value);
        CommandLineResult e = CommandLine::Parse(Args{"--screenshot-on", value});
        EXPECT_FALSE(e.Run);
        EXPECT_EQ(e.ExitCode, 2);
        EXPECT_NE(e.Stderr.find("usage:"), std::string::npos);
    }
}

TEST(CommandLine, AStyleOfPlayImpliesTheBuiltInPlayerAndAWindowSizeTakesWidthByHeight) {
    CommandLineResult r = CommandLine::Parse(Args{"--autoplay-style", "simple", "--window-size", "844x390"});
    ASSERT_TRUE(r.Run) << r.Stderr;
    // Set by the style alone; "--autoplay" was not given.
    EXPECT_TRUE(r.Options.Autoplay);
    EXPECT_EQ(r.Options.AutoplayStyle, "simple");
    EXPECT_EQ(r.Options.WindowWidth, 844);
    EXPECT_EQ(r.Options.WindowHeight, 390);
    CommandLineResult plain = CommandLine::Parse(Args{"--autoplay"});
    // The style used when the built-in player is asked for without naming one.
    EXPECT_EQ(plain.Options.AutoplayStyle, "skilled");
    EXPECT_EQ(CommandLine::Parse(Args{"--autoplay-style", "careful"}).Options.AutoplayStyle, "careful");
    // No size given stays distinguishable from any given size.
    EXPECT_FALSE(plain.Options.WindowWidth.has_value());

    // Styles and the separator are lower case only. Both sides of the size must be present and
    // above 0, and 99999 lies beyond the largest width accepted.
    const std::vector<Args> bad = {{"--autoplay-style", "clever"}, {"--autoplay-style", "Simple"},
                                   {"--window-size", "844"},       {"--window-size", "844x"},
                                   {"--window-size", "x390"},      {"--window-size", "0x390"},
                                   {"--window-size", "844x-390"},  {"--window-size", "99999x390"},
                                   {"--window-size", "844X390"}};
    for (const Args& args : bad) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        CommandLineResult e = CommandLine::Parse(args);
        EXPECT_FALSE(e.Run);
        EXPECT_EQ(e.ExitCode, 2);
    }
}

TEST(CommandLine, TheTableHoldsEveryOptionOfTheGame) {
    // Written out by hand on purpose of comparison: adding, renaming or removing an option in the
    // table fails here until this list follows.
    std::vector<std::string> expected = {"--headless", "--frames",      "--seed",   "--fixed-dt", "--scene",
                                         "--data-dir", "--content-dir", "--report", "--version",  "--help",
                                         "--screenshot", "--runs",     "--autoplay", "--difficulty",
                                         "--autoplay-shop", "--record", "--replay", "--screenshot-on",
                                         "--autoplay-style", "--window-size",
                                         "--bench-crowd"};
    std::vector<std::string> table;
    for (const CommandLineOption& o : CommandLine::Table()) table.emplace_back(o.Name);
    // Sorting both leaves the table free to order its options as it likes, while a duplicate entry
    // still shows as a difference.
    std::sort(expected.begin(), expected.end());
    std::sort(table.begin(), table.end());
    EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace Brackenholt
