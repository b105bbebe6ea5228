// The real executable, killed by SIGKILL in the middle of a run, is started again on the same
// data folder; its built-in player takes the start screen's continue button, and the run it
// continues must stand exactly where the killed process last saved it.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <string>

#include "game/reliability/Subprocess.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(ReadBytes(path), nullptr, false); }

TEST(ContinueAfterKill, ARunKilledMidWayIsContinuedWhereItWasLastSaved) {
#ifndef BRACKENHOLT_TEST_HOOKS
    GTEST_SKIP() << "the kill at a frame and the saved run's values are test hooks";
#endif
    TempFolder folder;
    const std::string data = (folder.Path() / "data").string();
    const std::string saved = (folder.Path() / "saved.json").string();
    const std::string report = (folder.Path() / "report.json").string();
    const std::vector<std::string> play = {"--headless", "--autoplay", "--seed", "7", "--data-dir", data};

    ProcessOptions killAt;
    killAt.Environment["BRACKENHOLT_SAVED_RUN_REPORT"] = saved;
    killAt.Environment["BRACKENHOLT_KILL_AT_FRAME"] = "3100";  // about 50 s into the run
    ProcessResult killed = RunProcess(BRACKENHOLT_EXE, play, killAt);
    ASSERT_EQ(killed.Signal, SIGKILL) << killed.Stderr;
    nlohmann::json last = ReadJson(saved);
    ASSERT_FALSE(last.is_discarded()) << "the killed run saved itself on the way";
    ASSERT_EQ(last["scene"], "Game");

    std::vector<std::string> again = play;
    again.insert(again.end(), {"--frames", "240", "--report", report});
    ProcessResult next = RunProcess(BRACKENHOLT_EXE, again);
    ASSERT_EQ(next.ExitCode, 0) << next.Stderr;
    nlohmann::json continued = ReadJson(report)["continued"];
    ASSERT_TRUE(continued.is_object()) << "the built-in player continued the run";
    for (const char* key : {"level", "exp", "run_seconds", "hp", "coin", "hero", "enemies_alive", "pickups_alive",
                            "upgrades"})
        EXPECT_EQ(continued[key], last[key]) << key;
    EXPECT_GT(last["run_seconds"].get<double>(), 30.0);
}

}  // namespace
}  // namespace Brackenholt
