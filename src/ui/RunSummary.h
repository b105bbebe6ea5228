#pragma once
#include <string>

namespace Brackenholt {

/// What the current run has achieved, for the end screens: the clock, the level, the enemies
/// killed and the coins earned since the HUD opened (drops, chests and achievement rewards).
class RunSummary {
public:
    float Seconds = 0;
    int Level = 0;
    int Kills = 0;
    int CoinsEarned = 0;

    /// A new run begins: kills from zero, coins counted from the balance of this moment.
    static void Begin();
    /// A continued run: its coins counted from `startCoin`, its kills so far; the enemies
    /// alive now are where its count goes on from.
    static void Resume(int startCoin, int kills);
    /// Each new count of living enemies: a fall means that many were killed.
    static void SeeEnemyCount(int count);
    /// The run as it stands now.
    static RunSummary Now();

    /// Two lines for an end screen; one text, so that it translates as a whole.
    std::string Text() const;

private:
    static int mStartCoin;
    static int mKills;
    static int mLastEnemyCount;
};

}  // namespace Brackenholt
