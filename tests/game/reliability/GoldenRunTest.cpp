// The golden run: a fixed seed and frame count have one hash of the game's state and store
// writes, kept in GoldenRun.json. The g++ build, the clang build and the web build must all
// give it (the browser tests check the last), and the run's recording replayed gives it again.
// Two runs in one process could not see drift between compilers or libraries; this can.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/reliability/Subprocess.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

const char* const kGoldenFile = BRACKENHOLT_SOURCE_DIR "/tests/game/reliability/GoldenRun.json";

std::string ReportedHash(const std::string& report) {
    nlohmann::json j = nlohmann::json::parse(ReadBytes(report), nullptr, false);
    if (j.is_discarded() || !j.contains("run_hash") || !j["run_hash"].is_string()) return "(no run_hash in the report)";
    return j["run_hash"].get<std::string>();
}

TEST(GoldenRun, AFixedSeedRunGivesTheStoredHashAndItsReplayGivesItAgain) {
    nlohmann::json golden = nlohmann::json::parse(ReadBytes(kGoldenFile), nullptr, false);
    ASSERT_FALSE(golden.is_discarded()) << kGoldenFile;
    std::vector<std::string> args = golden["options"].get<std::vector<std::string>>();
    const std::string stored = golden["hash"].get<std::string>();

    TempFolder folder;
    const std::string recording = (folder.Path() / "golden.rec").string();
    const std::string report = (folder.Path() / "recorded.json").string();
    args.insert(args.end(), {"--data-dir", (folder.Path() / "data").string(), "--record", recording, "--report", report});
    ProcessResult run = RunProcess(BRACKENHOLT_EXE, args);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string hash = ReportedHash(report);
    EXPECT_EQ(hash, stored) << "The golden run came out different: the game's behaviour changed. If a change of "
                               "its rules did that on purpose, set \"hash\" in "
                            << kGoldenFile << " to \"" << hash
                            << "\". If not, something drifted (a compiler, a library, a floating-point "
                               "contraction): compare this build's report with another's.";

    const std::string replayedReport = (folder.Path() / "replayed.json").string();
    ProcessResult replay = RunProcess(BRACKENHOLT_EXE, {"--replay", recording, "--report", replayedReport});
    ASSERT_EQ(replay.ExitCode, 0) << replay.Stderr;
    EXPECT_EQ(ReportedHash(replayedReport), hash) << "the replay of the golden run's recording";
}

}  // namespace
}  // namespace Brackenholt
