// Two games started on one save folder: the second plays without saving and says so once; the
// one that holds the folder keeps every coin and every purchase it made, as its own journal
// of commits has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "game/reliability/Subprocess.h"
#include "game/support/GameHost.h"
#include "platform/app/ScreenNotice.h"
#include "platform/debug/DebugGui.h"
#include "platform/app/CommitJournal.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;
using Entry = KeyValueStore::Entry;

// The last committed value of each key, batches taken whole.
std::map<std::string, Entry> Journaled(const std::string& text, int& commits) {
    std::map<std::string, Entry> last;
    std::vector<Entry> batch;
    std::size_t blockLeft = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::size_t count = 0;
        const CommitJournal::Marker marker = CommitJournal::ParseMarker(line, count);
        Entry e;
        if (marker == CommitJournal::Marker::Begin) {
            batch.clear();
            blockLeft = count;
        } else if (marker == CommitJournal::Marker::Commit) {
            for (const Entry& w : batch) last[w.Key] = w;
            ++commits;
        } else if (marker == CommitJournal::Marker::None && CommitJournal::ParseLine(line, e)) {
            if (blockLeft > 0) {
                --blockLeft;
                batch.push_back(e);
            } else {
                last[e.Key] = e;
                ++commits;
            }
        }
    }
    return last;
}

ProcessResult Play(const fs::path& root, const std::string& name) {
    ProcessOptions options;
    options.Environment[CommitJournal::kVariable] = (root / (name + ".journal")).string();
    return RunProcess(BRACKENHOLT_EXE, {"--headless", "--autoplay", "--autoplay-shop", "--runs", "2", "--seed", "7",
                                        "--data-dir", (root / "data").string(), "--report",
                                        (root / (name + ".json")).string()},
                      options);
}

TEST(TwoGames, OnOneSaveFolderTheSecondSavesNothingAndTheFirstLosesNoCoin) {
#ifndef BRACKENHOLT_TEST_HOOKS
    GTEST_SKIP() << "judged by the commit journal, a test hook this build lacks";
#endif
    TempFolder tmp;
    const fs::path root = tmp.Path();
    {
        SqliteStore seed((root / "data").string());
        seed.SetInt("coin", 20000);  // enough for the shop to buy in both games
    }
    // Started nearly together; whichever opens the folder first holds it for both of its runs.
    // The second is started once the first has made its journal: the test's environment is
    // set around each start, so the two must not start at the same moment.
    ProcessResult a;
    std::thread gameA([&] { a = Play(root, "a"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(root / "a.journal") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ProcessResult b = Play(root, "b");
    gameA.join();
    ASSERT_EQ(a.ExitCode, 0) << a.Stderr;
    ASSERT_EQ(b.ExitCode, 0) << b.Stderr;
    const bool aHeld = b.Stderr.find("in use") != std::string::npos;
    const ProcessResult& holder = aHeld ? a : b;
    const ProcessResult& second = aHeld ? b : a;
    const std::string holderName = aHeld ? "a" : "b";
    EXPECT_EQ(holder.Stderr, "");
    ASSERT_EQ(second.ErrorLines().size(), 1u) << second.Stderr;
    EXPECT_NE(second.ErrorLines()[0].find("the save is in use by another game"), std::string::npos);

    int holderCommits = 0, secondCommits = 0;
    std::map<std::string, Entry> kept = Journaled(ReadBytes(root / (holderName + ".journal")), holderCommits);
    Journaled(ReadBytes(root / (aHeld ? "b.journal" : "a.journal")), secondCommits);
    EXPECT_EQ(secondCommits, 0) << "the second game wrote to the save";
    EXPECT_GT(holderCommits, 0);

    const nlohmann::json report = nlohmann::json::parse(ReadBytes(root / (holderName + ".json")));
    SqliteStore store((root / "data").string());
    EXPECT_EQ(store.GetInt("coin"), report["game"]["coin"].get<int>()) << "every coin of the game that held the folder is kept";
    int bought = 0;
    for (const auto& kv : kept) {
        const std::string& key = kv.first;  // a plain name: clang 14 cannot capture a structured binding
        const Entry& e = kv.second;
        std::vector<Entry> all = store.SnapshotAll();
        auto held = std::find_if(all.begin(), all.end(), [&](const Entry& stored) { return stored.Key == key; });
        if (e.Type == KeyValueStore::ValueType::None) {  // last deleted (a run kept while it lasted)
            EXPECT_TRUE(held == all.end()) << key;
            continue;
        }
        ASSERT_TRUE(held != all.end()) << key;
        EXPECT_EQ(held->Text, e.Text) << key;
        const bool upgrade = key.rfind("coin_percent_lv", 0) == 0 || key == "exp_percent" || key.rfind("max_hp", 0) == 0;
        if (upgrade && e.Text == "1") ++bought;
    }
    EXPECT_GT(bought, 0) << "the shop bought nothing, so no purchase was counted";
}

// The player of the second game sees it too, over the start screen, and only for a while.
TEST(TwoGames, TheSecondSaysOnScreenThatItSavesNothing) {
    TempFolder tmp;
    const std::string data = (tmp.Path() / "data").string();
    SqliteStore first(data);
    ::testing::internal::CaptureStderr();
    {
        GameHostOptions options;
        options.DataDir = data;
        GameHost second(options);
        second.Boot();
        auto shown = [&] {
            for (const DebugGuiLabel& label : second.Services().Gui->Labels())
                if (label.Text.find("in use by another game") != std::string::npos) return true;
            return false;
        };
        second.Step(2);
        EXPECT_TRUE(shown());
        second.Step(static_cast<int>(ScreenNotice::kShownFrames));
        EXPECT_FALSE(shown()) << "the notice stays on screen for good";
    }
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace Brackenholt
