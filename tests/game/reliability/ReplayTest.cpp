// A short autoplay run recorded by the executable on a data folder with coins to spend, then
// replayed with no other input on a store set to the recorded contents: the same state, the
// same runs, the same save writes. Recordings that are not this run's are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/reliability/Subprocess.h"
#include "platform/app/RunRecording.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

// One recording for the whole suite: making it is the slow part.
class Replay : public ::testing::Test {
protected:
    // The inner block destroys the store before the executable starts, so the coins are written
    // and the data folder is no longer held by this process when the child opens it. The recording
    // and both reports go beside "data" rather than into it, which keeps them out of the later
    // comparison of the save folder.
    static void SetUpTestSuite() {
        sFolder = new TempFolder();
        {
            SqliteStore store(Data().string());
            store.SetInt("coin", 3000);  // the built-in player's shop buys with it
        }
        sRecorded = RunProcess(BRACKENHOLT_EXE, {"--headless", "--autoplay", "--autoplay-shop", "--difficulty", "1",
                                                 "--seed", "11", "--frames", "1500", "--data-dir", Data().string(),
                                                 "--record", File("run.rec"), "--report", File("recorded.json")});
    }
    static void TearDownTestSuite() {
        // Clearing the pointer leaves nothing dangling if another suite built on this fixture sets
        // itself up afterwards.
        delete sFolder;
        sFolder = nullptr;
    }

    static fs::path Data() { return sFolder->Path() / "data"; }
    static std::string File(const std::string& name) { return (sFolder->Path() / name).string(); }

    // No --data-dir is passed, so the replay gets nothing from the test but the recording and the
    // extra arguments.
    static ProcessResult Replayed(const std::string& recording, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--replay", recording};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(BRACKENHOLT_EXE, args);
    }

    // Owned by the suite from set-up to tear-down. Data() and File() dereference it, so they may
    // only be called between the two.
    static TempFolder* sFolder;
    static ProcessResult sRecorded;
};

TempFolder* Replay::sFolder = nullptr;
ProcessResult Replay::sRecorded;

// With exceptions turned off, a parse error gives a discarded value instead of a throw. The
// failure is recorded here and names the file, but the caller still gets that value and carries
// on.
nlohmann::json ReadJson(const std::string& file) {
    nlohmann::json j = nlohmann::json::parse(ReadBytes(file), nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << file;
    return j;
}

// Joins the name and bytes of each entry into one string, so a single comparison shows whether a
// file was added, removed, renamed or changed.
std::string Folder(const fs::path& dir) {
    std::string all;
    for (const auto& entry : fs::directory_iterator(dir)) all += entry.path().filename().string() + ReadBytes(entry);
    return all;
}

TEST_F(Replay, AReplayReproducesTheRunAndItsSaveWritesWithoutTouchingTheSave) {
    ASSERT_EQ(sRecorded.ExitCode, 0) << sRecorded.Stderr;
    RunRecording recording;
    std::string error;
    ASSERT_TRUE(RunRecording::ReadFile(File("run.rec"), recording, error)) << error;
    EXPECT_TRUE(recording.Ended);
    EXPECT_EQ(recording.Seed, 11u);
    EXPECT_EQ(recording.FrameTimes.size(), 1500u);
    // The store held one entry, the coins, when the child started. A count of 1 therefore also
    // shows that the contents were captured before the run stored its difficulty.
    ASSERT_EQ(recording.StoreAtStart.size(), 1u);
    EXPECT_EQ(recording.StoreAtStart[0].Text, "3000");
    EXPECT_FALSE(recording.Events.empty());
    // The difficulty was stored and the shop bought something: the writes have to match too.
    auto wrote = [&](const std::string& key) {
        return std::any_of(recording.Writes.begin(), recording.Writes.end(),
                           [&](const RunRecording::Write& w) { return w.Key == key; });
    };
    EXPECT_TRUE(wrote("Difficulty"));
    EXPECT_TRUE(wrote("coin"));

    // Taken after the recorded run has ended, so it already includes what that run saved, and any
    // difference later can only come from the replay.
    const std::string saveBefore = Folder(Data());
    ProcessResult replay = Replayed(File("run.rec"), {"--report", File("replayed.json")});
    EXPECT_EQ(replay.ExitCode, 0) << replay.Stderr;
    EXPECT_EQ(replay.Stderr, "");
    EXPECT_EQ(Folder(Data()), saveBefore) << "a replay runs on a store in memory";

    nlohmann::json recorded = ReadJson(File("recorded.json")), replayed = ReadJson(File("replayed.json"));
    // Only these four sections of the reports are compared. The frame count and seed show that the
    // replay took them from the recording, since neither was given on its command line.
    EXPECT_EQ(replayed["game"], recorded["game"]);
    EXPECT_EQ(replayed["runs"], recorded["runs"]);
    EXPECT_EQ(replayed["frames"], recorded["frames"]);
    EXPECT_EQ(replayed["seed"], recorded["seed"]);
}

// What a changed recording or command line does to the replay.
struct RefusedReplay {
    // Name becomes part of the test's name and the name of the changed recording, so it must be
    // unique and made of letters and digits. Extra goes after the --replay arguments. Message need
    // only occur somewhere in the error line. In the cases below, ExitCode 2 goes with a recording
    // or command line that is turned down, and 1 with a replay that departs from its recording.
    std::string Name;
    std::function<std::string(const std::string&)> Change;  // of the recording's text
    std::vector<std::string> Extra;
    int ExitCode;
    std::string Message;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const RefusedReplay& c, std::ostream* out) { *out << c.Name; }

// Changes the first occurrence only. If the text is absent the test fails here, so a change in the
// recording's format cannot leave a case running on an unaltered recording.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every steering move after the first few goes to the screen's left edge instead.
std::string SteerLeft(std::string text) {
    std::string out;
    int moves = 0;
    std::size_t start = 0;
    // Takes one line per pass. Text after the last line break is dropped, so the recording is
    // expected to end with one.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        // The count rises only on pointer moves, because the second operand is skipped for other
        // lines. Moves 1 to 20 stay as they are and move 21 is the first one changed.
        if (line.find("\"PointerMove\"") != std::string::npos && ++moves > 20) {
            // Replaces everything from the x key up to the next comma, so "x":412.5,"y":90 becomes
            // "x":0.0,"y":90. This relies on x being followed by another field on the same line.
            std::size_t x = line.find("\"x\":");
            line = line.substr(0, x) + "\"x\":0.0" + line.substr(line.find(',', x));
        }
        out += line + "\n";
    }
    return out;
}

// Deriving from Replay also inherits its static set-up, which GoogleTest runs for this suite too,
// so these cases work from a recording of their own.
class RefusedReplays : public Replay, public ::testing::WithParamInterface<RefusedReplay> {};

TEST_P(RefusedReplays, SaySoInOneLine) {
    ASSERT_EQ(sRecorded.ExitCode, 0) << sRecorded.Stderr;
    const RefusedReplay& c = GetParam();
    // Each case writes to a file named after itself, leaving run.rec intact for the cases that
    // follow.
    const std::string changed = File(c.Name + ".rec");
    WriteBytes(changed, c.Change(ReadBytes(File("run.rec"))));
    ProcessResult r = Replayed(changed, c.Extra);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Stderr;
    std::vector<std::string> lines = r.ErrorLines();
    ASSERT_EQ(lines.size(), 1u) << r.Stderr;
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(lines[0].rfind("brackenholt: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.Message), std::string::npos) << lines[0];
}

// The cut recording keeps everything through the first line break at or after the middle, plus
// four characters of the next line. With a break at index 520 that is 525 characters, so the last
// line is a fragment and the lines before it are whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedReplays,
    ::testing::Values(
        RefusedReplay{"FromAnotherVersion",
                      [](const std::string& text) { return Replace(text, "\"version\":\"" BRACKENHOLT_VERSION "\"",
                                                                "\"version\":\"0.0.1\""); },
                      {}, 2, "recorded by version 0.0.1"},
        RefusedReplay{"NotARecording", [](const std::string&) { return std::string("{\"coin\": 5}\n"); }, {}, 2,
                      "line 1: this is not a recording"},
        RefusedReplay{"CutInTheMiddleOfALine",
                      [](const std::string& text) { return text.substr(0, text.find('\n', text.size() / 2) + 5); }, {}, 2,
                      "not JSON"},
        RefusedReplay{"WithASeedOfItsOwn", [](const std::string& text) { return text; }, {"--seed", "3"}, 2,
                      "--seed cannot be combined with --replay"},
        RefusedReplay{"WithOtherInput", SteerLeft, {}, 1, "differs from its recording"},
        RefusedReplay{"OnAnotherStore",
                      [](const std::string& text) {
                          // Only the starting coins change, from 3000 to 0, while the recorded
                          // input stays the same. The replay starts normally and is expected to
                          // depart from the recording at a save write.
                          return Replace(text, "{\"key\":\"coin\",\"type\":\"int\",\"value\":\"3000\"}",
                                         "{\"key\":\"coin\",\"type\":\"int\",\"value\":\"0\"}");
                      },
                      {}, 1, "save write"}),
    [](const ::testing::TestParamInfo<RefusedReplay>& p) { return p.param.Name; });

}  // namespace
}  // namespace Brackenholt
