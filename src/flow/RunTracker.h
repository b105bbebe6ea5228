#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

/// How one run ended.
struct RunRecord {
    std::string Outcome;  // "passed" or "game_over"
    int Level = 0;
    float Seconds = 0;
    int Kills = 0;
    int Coins = 0;
};

/// Watches runs from outside the game's rules: a run begins when the HUD opens and ends when
/// the game-over or pass screen opens. Counts kills, keeps one record per ended run, and
/// writes the state of the game for reports.
class RunTracker : public EngineService {
public:
    explicit RunTracker(Engine& engine);
    ~RunTracker() override;

    const std::vector<RunRecord>& Runs() const { return mRuns; }
    bool InRun() const { return mInRun; }
    /// Called after each ended run with the number of runs ended so far.
    std::function<void(int)> OnRunEnded;

    /// JSON of the game's state now: scene, open panels, level, experience, coins, run time,
    /// enemies and pickups alive.
    std::string GameJson() const;
    /// JSON list of the ended runs.
    std::string RunsJson() const;

private:
    void OnPanelOpened(const std::string& name);
    void EndRun(const char* outcome);

    Engine& mEngine;
    std::vector<RunRecord> mRuns;
    ScopedSubscription mPanels;
    ScopedSubscription mEnemies;
    int mLastEnemyCount = 0;
    int mKills = 0;
    bool mInRun = false;
};

}  // namespace Brackenholt
