// Screenshots taken at moments of a run: each event asks the renderer for the frame after
// it, the N-th occurrence waits for its turn, and the executable writes real PNGs for them.
#include "devtools/ScreenshotEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/EnemyMiniBoss.h"
#include "game/reliability/Subprocess.h"
#include "game/support/GameHost.h"
#include "platform/app/CommandLine.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelManager.h"
#include "state/Global.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"
#include "ui/UIGamePassPanel.h"
#include "ui/UIGameStartPanel.h"

namespace Brackenholt {
namespace {

class ScreenshotEventsTest : public ::testing::Test {
public:  // the cases' causes use the helpers
    void SetUp() override {
        mEvents = mHost.GetEngine().AddService(std::make_unique<ScreenshotEvents>(mHost.GetEngine()));
        mHost.Boot("Game");  // a run, for its camera: a boss counts once in view
        mHost.Step(3);
    }
    Renderer& Render() { return *mHost.Services().Render; }
    PanelManager& Panels() { return *mHost.Services().Panels; }
    GameObject& SpawnBoss(Vec2 at = Vec2{1, 0}) { return mHost.SpawnTemplate("MiniBoss", at); }
    /// Picks the first weapon offered, which lets the run's time go on.
    void Resume() {
        for (GameObject* card : Panels().Get<UIGamePanel>()->ExpUpgradePanel->UpgradeRoot->Object().Children())
            if (card->ActiveSelf()) return mHost.Tap(*card);
    }
    /// Runs until the event has happened `count` times; false if it did not within a second.
    bool StepUntilCount(const std::string& event, int count) {
        return mHost.StepUntil([&] { return mEvents->Count(event) >= count; }, 60);
    }

    GameHost mHost;
    ScreenshotEvents* mEvents = nullptr;
};

struct EventCase {
    std::string Event;
    std::function<void(ScreenshotEventsTest&)> Cause;
};

TEST_F(ScreenshotEventsTest, EachEventAsksForTheFrameAfterIt) {
    const std::vector<EventCase> cases = {
        // First, while nothing else pauses the run: the banner fades in on the run's time.
        {"bossbanner",
         [](ScreenshotEventsTest& t) {
             t.Resume();
             t.SpawnBoss(Vec2{40, 0});
         }},
        {"levelup", [](ScreenshotEventsTest&) { Global::Level = Global::Level.Value() + 1; }},
        {"chest", [](ScreenshotEventsTest&) { UIGamePanel::OpenTreasurePanel.Trigger(); }},
        {"bossarrive", [](ScreenshotEventsTest& t) { t.SpawnBoss(Vec2{40, 0}); }},
        {"boss", [](ScreenshotEventsTest& t) { t.SpawnBoss(); }},
        {"second", [](ScreenshotEventsTest&) { Global::CurrentSeconds = Global::CurrentSeconds.Value() + 1; }},
        {"gameover", [](ScreenshotEventsTest& t) { t.Panels().Open<UIGameOverPanel>(); }},
        {"pass", [](ScreenshotEventsTest& t) { t.Panels().Open<UIGamePassPanel>(); }},
        {"start",
         [](ScreenshotEventsTest& t) {
             t.Panels().Close<UIGameStartPanel>();
             t.Panels().Open<UIGameStartPanel>();
         }},
    };
    ASSERT_EQ(cases.size(), ScreenshotEvents::EventNames().size());
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.Event);
        const int before = mEvents->Count(c.Event);
        mEvents->Add(c.Event, before + 1, c.Event + ".png");
        mHost.Step();
        EXPECT_EQ(Render().PendingScreenshots(), 0u) << "asked for before the event";
        c.Cause(*this);
        ASSERT_TRUE(StepUntilCount(c.Event, before + 1));
        EXPECT_EQ(mEvents->Waiting(), 0u);
        EXPECT_EQ(Render().PendingScreenshots(), 1u) << "taken on the event's own frame";
        mHost.Step();
        EXPECT_EQ(Render().PendingScreenshots(), 0u);
        // The headless renderer has no pixels, so the attempt shows as an error naming the file.
        EXPECT_NE(Render().ScreenshotError().find(c.Event + ".png"), std::string::npos) << Render().ScreenshotError();
        for (const std::string& other : ScreenshotEvents::EventNames()) {
            // Every boss made is an arrival too.
            if (other != c.Event && other != "start" && other != "bossarrive") {
                EXPECT_LE(mEvents->Count(other), 1) << other;
            }
        }
    }
}

TEST_F(ScreenshotEventsTest, TheNthLevelUpWaitsForItsTurnAndANewRunIsNoRise) {
    mEvents->Add("levelup", 3, "third.png");
    Global::Level = 1;  // a new run
    EXPECT_EQ(mEvents->Count("levelup"), 0);
    for (int rise = 1; rise <= 2; ++rise) {
        Global::Level = Global::Level.Value() + 1;
        mHost.Step(2);
        EXPECT_EQ(mEvents->Waiting(), 1u) << "after rise " << rise;
        EXPECT_EQ(Render().PendingScreenshots(), 0u);
    }
    Global::Level = 1;  // back to 1: not a level-up, and the count goes on
    Global::Level = 2;
    EXPECT_EQ(mEvents->Count("levelup"), 3);
    EXPECT_EQ(mEvents->Waiting(), 0u);
    EXPECT_EQ(Render().PendingScreenshots(), 1u);
}

TEST_F(ScreenshotEventsTest, ABossCountsOnceInViewWhileActiveAndAgainWhenItComesBack) {
    GameObject& boss = SpawnBoss(Vec2{40, 0});
    mHost.Step(5);
    EXPECT_EQ(mEvents->Count("boss"), 0) << "out of view";
    boss.SetPosition(Vec3{1, 0, 0});
    ASSERT_TRUE(StepUntilCount("boss", 1));
    mHost.Step(10);
    EXPECT_EQ(mEvents->Count("boss"), 1);
    boss.SetActive(false);
    mHost.Step(2);
    boss.SetActive(true);
    ASSERT_TRUE(StepUntilCount("boss", 2));
    SpawnBoss();
    ASSERT_TRUE(StepUntilCount("boss", 3));
    mHost.Step(5);
    EXPECT_EQ(mEvents->Count("boss"), 3);
}

TEST(ScreenshotEventNames, TheCommandLineOffersExactlyTheEventsTheGameServes) {
    std::vector<std::string> offered;
    for (std::string_view name : CommandLine::ScreenshotEvents()) offered.emplace_back(name);
    EXPECT_EQ(offered, ScreenshotEvents::EventNames());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A hard wave script that overwhelms any hero within seconds, so that the run's end does not
// hang on how well the built-in player plays.
void WriteOverwhelmingHardScript(const std::filesystem::path& content) {
    std::ofstream(content / "data" / "LevelConfig" / "LevelHard.json")
        << R"({"EnemyWaveGroups": [{"Name": "Rush", "Description": "an overwhelming rush", "Waves": [
             {"Name": "brutes", "EnemyPrefab": "Brute", "GenerateDuration": 0.01, "Seconds": 3, "HPScale": 1000},
             {"Name": "hold", "EnemyPrefab": "Brute", "GenerateDuration": 0.05, "Seconds": 600, "HPScale": 1000}]}]})";
}

// The executable under the offscreen renderer: the start screen and the game-over screen of a
// built-in player's hard run become two different PNGs, the latter although --runs 1 quits as
// that screen opens; an event that never comes writes nothing.
TEST(ScreenshotEventsRun, TheExecutableWritesTheEventsFrames) {
    TempFolder folder;
    const std::filesystem::path content = folder.Path() / "content";
    std::filesystem::copy(BRACKENHOLT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    WriteOverwhelmingHardScript(content);
    const std::filesystem::path start = folder.Path() / "start.png", over = folder.Path() / "over.png",
                                never = folder.Path() / "pass.png";
    ProcessResult r = RunProcess(BRACKENHOLT_EXE,
                                 {"--headless", "--autoplay", "--seed", "7", "--difficulty", "2", "--runs", "1",
                                  "--fixed-dt", "0.05", "--frames", "1500", "--content-dir", content.string(),
                                  "--data-dir", (folder.Path() / "data").string(), "--screenshot-on",
                                  "start:" + start.string(), "--screenshot-on", "gameover:" + over.string(),
                                  "--screenshot-on", "pass:" + never.string()});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    const std::string startPng = ReadFile(start), overPng = ReadFile(over);
    ASSERT_GT(startPng.size(), 8u);
    ASSERT_GT(overPng.size(), 8u) << "the run quit before drawing the game-over screen";
    EXPECT_EQ(startPng.substr(1, 3), "PNG");
    EXPECT_EQ(overPng.substr(1, 3), "PNG");
    EXPECT_NE(startPng, overPng);
    EXPECT_FALSE(std::filesystem::exists(never));
}

}  // namespace
}  // namespace Brackenholt
