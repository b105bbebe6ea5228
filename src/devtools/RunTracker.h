#pragma once
#include <functional>
#include <string>
#include <vector>

#include "devtools/FeelRecorder.h"
#include "platform/core/EngineService.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

/// A level-up upgrade the hero owns, by its catalogue key.
struct OwnedUpgrade {
    std::string Key;
    int Level = 0;
    /// A weapon whose paired form a chest turned on.
    bool Paired = false;
    bool operator==(const OwnedUpgrade& o) const { return Key == o.Key && Level == o.Level && Paired == o.Paired; }
};

/// What a run met on its way: mini-bosses seen on screen and killed, chests opened and
/// confirmed.
struct RunEncounters {
    int BossesMet = 0;
    int BossesKilled = 0;
    int ChestsOpened = 0;
    int ChestsConfirmed = 0;
};

/// How one run ended.
struct RunRecord {
    std::string Outcome;  // "passed" or "game_over"
    int Level = 0;
    float Seconds = 0;
    int Kills = 0;
    int Coins = 0;
    RunEncounters Met;
    /// In catalogue order.
    std::vector<OwnedUpgrade> Upgrades;
};

/// Watches runs from outside the game's rules: a run begins when the HUD opens and ends when
/// the game-over or pass screen opens. Counts kills, mini-bosses and chests, keeps one record
/// per ended run, and writes the state of the game for reports.
class RunTracker : public EngineService {
public:
    static constexpr int Order = ServiceOrder::RunTracker;
    explicit RunTracker(Engine& engine);
    ~RunTracker() override;

    const std::vector<RunRecord>& Runs() const { return mRuns; }
    bool InRun() const { return mInRun; }
    /// The current run's encounters so far (the last run's once it ended).
    const RunEncounters& Encounters() const { return mMet; }
    /// Called after each ended run with the number of runs ended so far.
    std::function<void(int)> OnRunEnded;

    /// The upgrades owned now, in catalogue order.
    static std::vector<OwnedUpgrade> OwnedUpgrades();

    /// Watches the mini-bosses and the chest panel by the frame's end.
    void LateFrame(Engine& engine) override;

    /// JSON of the game's state now: scene, open panels, level, experience, coins, run time,
    /// enemies and pickups alive, the run's encounters and the owned upgrades.
    std::string GameJson() const;
    /// JSON list of the ended runs.
    std::string RunsJson() const;
    /// Second-by-second feel of every run begun while recording, the current one included.
    const FeelRecorder& Feel() const { return mFeel; }
    /// The feel series reads the whole field every frame, so it is kept only when a report
    /// will show it; it starts with the next run.
    void RecordFeel(bool on) { mRecordFeel = on; }
    bool RecordsFeel() const { return mRecordFeel; }

private:
    struct TrackedBoss {
        ObjectHandle Handle;
        bool Met = false;
    };
    void OnPanelOpened(const std::string& name);
    void EndRun(const char* outcome);
    void WatchBosses(Engine& engine);
    void WatchChestPanel(Engine& engine);

    Engine& mEngine;
    std::vector<RunRecord> mRuns;
    ScopedSubscription mPanels;
    ScopedSubscription mEnemies;
    ScopedSubscription mChests;
    int mLastEnemyCount = 0;
    int mKills = 0;
    bool mInRun = false;
    RunEncounters mMet;
    std::vector<TrackedBoss> mBosses;
    bool mChestShown = false;
    FeelRecorder mFeel;
    bool mRecordFeel = false;
};

}  // namespace Brackenholt
