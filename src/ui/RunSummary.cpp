/*
 * Tallies a run through static baselines: Begin or Resume sets them, SeeEnemyCount turns falls in
 * the living count into kills, and Now joins them with Global's values into the snapshot that Text
 * formats.
 */
#include "ui/RunSummary.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "arena/EnemyGenerator.h"
#include "state/Global.h"

namespace Brackenholt {

int RunSummary::mStartCoin = 0;
int RunSummary::mKills = 0;
int RunSummary::mLastEnemyCount = 0;

void RunSummary::Begin() {
    mStartCoin = Global::Coin.Value();
    mKills = 0;
    mLastEnemyCount = EnemyGenerator::EnemyCount.Value();
}

void RunSummary::Resume(int startCoin, int kills) {
    mStartCoin = startCoin;
    mKills = kills;
    mLastEnemyCount = EnemyGenerator::EnemyCount.Value();
}

void RunSummary::SeeEnemyCount(int count) {
    // Enemies leave only by dying; the spawner never takes one back.
    if (count < mLastEnemyCount) mKills += mLastEnemyCount - count;
    // Stored on rises too, so counts of 5, 8, 6 add 2 kills.
    mLastEnemyCount = count;
}

RunSummary RunSummary::Now() {
    RunSummary s;
    s.Seconds = Global::CurrentSeconds.Value();
    s.Level = Global::Level.Value();
    s.Kills = mKills;
    // A balance below the start, say 100 after 120, counts as 0 earned, not -20.
    s.CoinsEarned = std::max(0, Global::Coin.Value() - mStartCoin);
    return s;
}

std::string RunSummary::Text() const {
    int whole = static_cast<int>(std::floor(std::max(0.0f, Seconds)));
    return fmt::format("存活时间:{:02}:{:02}    等级:{}\n击杀:{}    本局金币:{}", whole / 60, whole % 60, Level, Kills,
                       CoinsEarned);
}

}  // namespace Brackenholt
