#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "arena/Player.h"
#include "game/support/GameHost.h"
#include "platform/core/Base64.h"
#include "platform/core/GameObject.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/UiSystem.h"
#include "state/Global.h"
#include "state/RunCoins.h"
#include "state/RunOutcome.h"
#include "state/RunSnapshot.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/RunSummary.h"
#include "ui/TreasureChestPanel.h"
#include "ui/UIGamePanel.h"
#include "ui/UIGameStartPanel.h"
#include "ui/UIPausePanel.h"

namespace Brackenholt {
namespace {

// A player that is a pure function of what is on screen: the hero stands; each choice is
// answered with its first button, each chest confirmed. Two games in the same state get the
// same taps from it, so a restored game must go on exactly as the one it was saved from.
void Answer(GameHost& host) {
    auto* hud = host.Services().Panels->Get<UIGamePanel>();
    if (!hud) return;
    Vec2 at;
    if (ExpUpgradePanel* choice = hud->ExpUpgradePanel.Get(); choice && choice->IsShown() && choice->UpgradeRoot) {
        for (GameObject* child : choice->UpgradeRoot->Object().Children())
            if (child->ActiveInHierarchy() && child->GetComponent<Button>() &&
                host.Services().Ui->ScreenCentreOf(*child, at))
                return host.TapPixels(at);
    }
    if (TreasureChestPanel* chest = hud->TreasureChestPanel.Get(); chest && chest->IsShown() && chest->BtnSure)
        if (host.Services().Ui->ScreenCentreOf(chest->BtnSure->Object(), at)) host.TapPixels(at);
}

void Play(GameHost& host, std::uint64_t untilFrame) {
    while (host.Frame() < untilFrame) {
        if (host.Script().Pending() == 0) Answer(host);
        host.Step();
    }
}

std::string StoredRun(GameHost& host) { return host.Services().Store->GetString(RunSnapshot::StoreKey); }

// What the end of a run would report, and where the hero and the first enemies stand.
struct RunValues {
    float Seconds;
    int Level, Exp, HP, Coin, Kills, Enemies;
    Vec3 Hero;
    bool operator==(const RunValues& o) const {
        return Seconds == o.Seconds && Level == o.Level && Exp == o.Exp && HP == o.HP && Coin == o.Coin &&
               Kills == o.Kills && Enemies == o.Enemies;
    }
};

RunValues Now() {
    Vec3 hero = Player::Default ? Player::Default->Object().Position() : Vec3{};
    return RunValues{Global::CurrentSeconds.Value(), Global::Level.Value(), Global::Exp.Value(),
                     Global::HP.Value(),           Global::Coin.Value(),  RunSummary::Now().Kills,
                     EnemyGenerator::EnemyCount.Value(), hero};
}

std::ostream& operator<<(std::ostream& os, const RunValues& v) {
    return os << "time " << v.Seconds << " level " << v.Level << " exp " << v.Exp << " HP " << v.HP << " coins "
              << v.Coin << " kills " << v.Kills << " enemies " << v.Enemies << " hero (" << v.Hero.x << ", "
              << v.Hero.y << ")";
}

// Where the hero and every enemy stand, in their order of creation.
std::vector<Vec3> Positions(GameHost& host) {
    std::vector<Vec3> out;
    if (Player::Default) out.push_back(Player::Default->Object().Position());
    for (Enemy* e : host.GetWorld().FindAll<Enemy>()) out.push_back(e->Object().Position());
    return out;
}

float FarthestApart(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    float most = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, Vec3::Distance(a[i], b[i]));
    return most;
}

void StartRun(GameHost& host) {
    host.Boot("GameStart");
    host.Step(2);
    auto* start = host.Services().Panels->Get<UIGameStartPanel>();
    ASSERT_NE(start, nullptr);
    host.Tap(start->BtnStartGame->Object());
    host.Step(3);
}

// Restores `saved` into a fresh game through the start screen's continue button.
void ContinueThroughButton(GameHost& host, const std::string& saved, int coins, int coinsSinceSave = 0) {
    host.Services().Store->SetInt("coin", coins);
    host.Services().Store->SetInt(RunCoins::SinceSaveKey, coinsSinceSave);
    host.Services().Store->SetString(RunSnapshot::StoreKey, saved);
    host.Boot("GameStart");
    host.Step(2);
    auto* start = host.Services().Panels->Get<UIGameStartPanel>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->ContinueButton(), nullptr);
    host.Tap(start->ContinueButton()->Object());
    host.Step(2);
    ASSERT_EQ(host.GetWorld().ActiveSceneName(), "Game");
}

constexpr std::uint64_t kSavedAt = 60 * 12;
// Two seconds on: long enough for every system to have run from the restored state, short
// enough that a crowd's cold contacts (below) have not yet turned rounding into a different hit.
constexpr std::uint64_t kComparedAt = 60 * 14;

TEST(RunSnapshot, AContinuedRunIsRestoredExactlyAndGoesOnAsTheRunItWasSavedFrom) {
    std::string saved;
    int coins = 0;
    RunValues atSave{}, atEnd{};
    std::vector<Vec3> endPositions;
    std::uint64_t frameAtSave = 0;
    {
        GameHost a;
        StartRun(a);
        Play(a, kSavedAt);
        ASSERT_FALSE(StoredRun(a).empty()) << "a run in play is kept in the store; " << Now() << " outcome "
                                           << RunOutcome::Ended() << " scene " << a.GetWorld().ActiveSceneName();
        ASSERT_EQ(a.GetWorld().ActiveSceneName(), "Game");
        // Saved at the end of this frame, as the keeper does it.
        saved = RunSnapshot::Capture(a.GetEngine());
        frameAtSave = a.Frame();
        coins = Global::Coin.Value();
        atSave = Now();
        Play(a, kComparedAt);
        atEnd = Now();
        endPositions = Positions(a);
        ASSERT_GT(EnemyGenerator::EnemyCount.Value(), 0);
    }
    GameHost b;
    ContinueThroughButton(b, saved, coins);
    // The button's own frames ran on the start screen; the run picks up at the saved frame.
    EXPECT_EQ(b.Frame(), frameAtSave);
    EXPECT_EQ(Now().Seconds, atSave.Seconds);
    EXPECT_EQ(Now().Level, atSave.Level);
    EXPECT_EQ(Now().Enemies, atSave.Enemies);
    EXPECT_EQ(RunSnapshot::Capture(b.GetEngine()).size(), saved.size()) << "restored as it was saved";
    EXPECT_EQ(RunSnapshot::Capture(b.GetEngine()), saved) << "restored as it was saved";
    Play(b, kComparedAt);
    EXPECT_EQ(Now(), atEnd);
    // Box2D's contacts keep last step's impulses to start the next from, and its interface
    // gives no way to set them: a rebuilt world starts its contacts cold, which moves bodies
    // by float rounding at first; in a dense crowd that grows until some hit lands a frame apart.
    std::vector<Vec3> positions = Positions(b);
    ASSERT_EQ(positions.size(), endPositions.size());
    float apart = FarthestApart(positions, endPositions);
    std::cout << "farthest apart after " << (kComparedAt - kSavedAt) / 60 << " s: " << apart << " world units\n";
    EXPECT_LT(apart, 0.01f);
}

// The page dies after a coin went into the store but before the run was saved again: the
// restored field holds that coin once more, and picking it up again must not add it twice.
TEST(RunSnapshot, CoinsEarnedAfterTheLastSaveAreOwedByTheContinuedRunNotCountedTwice) {
    std::string saved;
    int coins = 0, since = 0;
    std::uint64_t killedAt = 0;
    {
        GameHost a;
        KeyValueStore& store = *a.Services().Store;
        // A hero that stands through it and a coin from every kill: coins come often.
        store.SetInt("MaxHP", 1000);
        store.SetFloat("CoinPercent", 1.0f);
        StartRun(a);
        while (a.Frame() < 60 * 180 && !(store.HasKey(RunSnapshot::StoreKey) && store.GetInt(RunCoins::SinceSaveKey) > 0 &&
                                         a.Script().Pending() == 0))
            Play(a, a.Frame() + 1);
        since = store.GetInt(RunCoins::SinceSaveKey);
        ASSERT_GT(since, 0) << "no coin was picked up between two saves in three minutes";
        saved = StoredRun(a);
        coins = store.GetInt("coin");
        killedAt = a.Frame();
    }
    GameHost b;
    b.Services().Store->SetInt("MaxHP", 1000);
    b.Services().Store->SetFloat("CoinPercent", 1.0f);
    ContinueThroughButton(b, saved, coins, since);
    ASSERT_LT(b.Frame(), killedAt) << "continued from the save before the coin";
    EXPECT_EQ(RunCoins::Credit(), since);
    Play(b, killedAt);
    EXPECT_EQ(b.Services().Store->GetInt("coin"), coins) << "the coins picked up again are paid back, not added";
    EXPECT_EQ(RunCoins::Credit(), 0);
    EXPECT_EQ(Global::Coin.Value(), coins);
}

TEST(RunSnapshot, TheStartScreenOffersTheRunWithItsTimeAndLevelAndAnOutcomeClearsIt) {
    {
        GameHost a;
        StartRun(a);
        Play(a, 60 * 20);
        std::string saved;
        saved = StoredRun(a);
        ASSERT_FALSE(saved.empty());
        RunSnapshot::Offer offer = RunSnapshot::Inspect(saved, a.Services().Store);
        EXPECT_TRUE(offer.Usable) << offer.Why;
        EXPECT_EQ(offer.Level, Global::Level.Value());
        EXPECT_NEAR(offer.Seconds, Global::CurrentSeconds.Value(), 5.1f);
        // The run has its outcome: it is no longer kept.
        ASSERT_TRUE(RunOutcome::End(RunOutcome::Kind::GameOver));
        a.Step(1);
        EXPECT_TRUE(StoredRun(a).empty());
    }
    EXPECT_EQ(UIGameStartPanel::ContinueLabel(192.7f, 5), "继续游戏 03:12 等级5");
}

TEST(RunSnapshot, LeavingForTheStartScreenFromThePauseDropsTheRun) {
    GameHost a;
    StartRun(a);
    Play(a, 60 * 10);
    ASSERT_FALSE(StoredRun(a).empty());
    a.Services().Panels->Open<UIPausePanel>(nullptr, PanelManager::Level::Top);
    a.Step(2);
    auto* pause = a.Services().Panels->Get<UIPausePanel>();
    ASSERT_NE(pause, nullptr);
    a.Tap(pause->BtnBackToStart->Object());
    a.Step(4);
    EXPECT_EQ(a.GetWorld().ActiveSceneName(), "GameStart");
    EXPECT_TRUE(StoredRun(a).empty());
    auto* start = a.Services().Panels->Get<UIGameStartPanel>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->ContinueButton(), nullptr);
}

// Rewrites the saved run's envelope or body, for the refusal cases.
std::string Rewrap(const std::string& saved, const std::function<void(std::string&)>& change) {
    std::string bytes = *Base64::Decode(saved);
    change(bytes);
    return Base64::Encode(bytes);
}

struct Refusal {
    const char* Name;
    std::function<std::string(const std::string& saved)> Make;
    int CoinDelta;
    int CoinsSinceSave;
    RunSnapshot::Refusal Expected;
};

TEST(RunSnapshot, RunsThatCannotBeContinuedAreRefusedWithAReasonAndDropped) {
    std::string saved;
    int coins = 0;
    {
        GameHost a;
        StartRun(a);
        Play(a, 60 * 15);
        saved = RunSnapshot::Capture(a.GetEngine());
        coins = Global::Coin.Value();
    }
    const std::vector<Refusal> cases = {
        {"another game version", [](const std::string& s) {
             return Rewrap(s, [](std::string& b) { b[12] = static_cast<char>(b[12] ^ 1); });  // the version's text
         }, 0, 0, RunSnapshot::Refusal::OtherVersion},
        {"another format", [](const std::string& s) {
             return Rewrap(s, [](std::string& b) { b[4] = 99; });
         }, 0, 0, RunSnapshot::Refusal::OtherVersion},
        {"fewer coins in the store than it earned", [](const std::string& s) { return s; }, 2, 5,
         RunSnapshot::Refusal::StoreDisagrees},
        {"fewer coins in the store than it was saved with", [](const std::string& s) { return s; }, -1, 0,
         RunSnapshot::Refusal::StoreDisagrees},
        {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, 0, 0,
         RunSnapshot::Refusal::Damaged},
        {"a flipped byte in the body", [](const std::string& s) {
             return Rewrap(s, [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40); });
         }, 0, 0, RunSnapshot::Refusal::Damaged},
        {"not base64", [](const std::string&) { return std::string("%%%%"); }, 0, 0, RunSnapshot::Refusal::Damaged},
        {"not a saved run", [](const std::string&) { return Base64::Encode("hello, world"); }, 0, 0,
         RunSnapshot::Refusal::Damaged},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.Name);
        GameHost b;
        b.Services().Store->SetInt("coin", coins + c.CoinDelta);
        b.Services().Store->SetInt(RunCoins::SinceSaveKey, c.CoinsSinceSave);
        b.Services().Store->SetString(RunSnapshot::StoreKey, c.Make(saved));
        RunSnapshot::Offer offer = RunSnapshot::Inspect(c.Make(saved), b.Services().Store);
        EXPECT_FALSE(offer.Usable);
        EXPECT_EQ(offer.Refused, c.Expected) << offer.Why;
        EXPECT_FALSE(offer.Why.empty());
        b.Boot("GameStart");
        b.Step(2);
        auto* start = b.Services().Panels->Get<UIGameStartPanel>();
        ASSERT_NE(start, nullptr);
        ASSERT_NE(start->ContinueButton(), nullptr) << "the refusal is shown where the button would be";
        EXPECT_FALSE(start->ContinueButton()->Interactable);
        EXPECT_TRUE(StoredRun(b).empty()) << "said once: the refused run is dropped";
    }
}

// A body that passes the envelope's check but holds absurd values: the restore gives up with
// a reason and lands on the start screen instead of crashing or building a broken run.
TEST(RunSnapshot, AnIntactButHostileRunIsGivenUpOnTheStartScreen) {
    SnapshotWriter body;
    body.I32(0);                                  // difficulty
    body.F32(10);                                 // seconds
    for (int v : {2, 0, 0, 0, 0}) body.I32(v);    // level, coins with the run, owed, at its start, kills
    body.F64(10);                                 // the clock as summed
    for (int i = 0; i < 9; ++i) body.I32(i == 2 ? 2 : 1);
    for (int i = 0; i < 18; ++i) body.F32(1);
    for (int i = 0; i < 10; ++i) body.Bool(false);
    body.U32(0);                                  // no upgrades
    body.U64(0);                                  // the frame count and three clocks
    for (int i = 0; i < 3; ++i) body.F64(0);
    body.U64(1);                                  // the random source
    body.U64(1);
    body.U32(0x7fffffff);                         // an absurd number of objects
    GameHost b;
    b.Services().Store->SetString(RunSnapshot::StoreKey, RunSnapshot::Wrap(body.Bytes()));
    b.Boot("GameStart");
    b.Step(2);
    auto* start = b.Services().Panels->Get<UIGameStartPanel>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->ContinueButton(), nullptr);
    ASSERT_TRUE(start->ContinueButton()->Interactable) << "its header is sound, so it is offered";
    b.Tap(start->ContinueButton()->Object());
    b.Step(4);
    EXPECT_EQ(b.GetWorld().ActiveSceneName(), "GameStart");
    EXPECT_TRUE(StoredRun(b).empty());
    start = b.Services().Panels->Get<UIGameStartPanel>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->ContinueButton(), nullptr);
    EXPECT_FALSE(start->ContinueButton()->Interactable) << "the reason is shown once";
    EXPECT_EQ(Global::Level.Value(), 1);
}

}  // namespace
}  // namespace Brackenholt
