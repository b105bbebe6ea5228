/*
 * Turns panel openings and changes in the enemy count into run records, and writes the game's
 * state and those records as JSON. The constructor subscribes to both sources. OnPanelOpened
 * starts a run or hands over to EndRun, and mInRun, which the two switch, decides whether a
 * falling enemy count adds to mKills. GameJson reads the live values, RunsJson only the stored
 * records.
 */
#include "flow/RunTracker.h"

#include <fmt/format.h>

#include "arena/EnemyGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PanelManager.h"
#include "state/Global.h"

namespace Brackenholt {

namespace {

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

int CountOnLayer(const GameObject& o, int layer) {
    int n = (!o.IsDestroyed() && o.ActiveInHierarchy() && o.Layer() == layer) ? 1 : 0;
    // Children are visited even when this object does not count, since a child can sit on the
    // layer while its parent does not.
    for (const GameObject* child : o.Children()) n += CountOnLayer(*child, layer);
    return n;
}

}  // namespace

RunTracker::RunTracker(Engine& engine) : mEngine(engine) {
    if (auto* panels = engine.Service<PanelManager>())
        mPanels = panels->OnOpened().Subscribe([this](const std::string& name) { OnPanelOpened(name); });
    mLastEnemyCount = EnemyGenerator::EnemyCount.Value();
    mEnemies = EnemyGenerator::EnemyCount.Register([this](int count) {
        // Every living enemy counts itself; one that leaves during a run has been killed.
        if (mInRun && count < mLastEnemyCount) mKills += mLastEnemyCount - count;
        // Kept up to date outside runs too, so that the next drop is measured from the true count.
        // During a run, a change from 5 to 3 adds 2 kills and one from 3 to 6 adds none.
        mLastEnemyCount = count;
    });
}

RunTracker::~RunTracker() = default;

void RunTracker::OnPanelOpened(const std::string& name) {
    if (name == "UIGamePanel") {
        mInRun = true;
        mKills = 0;
    } else if (name == "UIGameOverPanel") {
        EndRun("game_over");
    } else if (name == "UIGamePassPanel") {
        EndRun("passed");
    }
}

void RunTracker::EndRun(const char* outcome) {
    // A second end screen finds mInRun already false and adds no second record; the next HUD
    // opening sets it again.
    if (!mInRun) return;
    mInRun = false;
    mRuns.push_back(RunRecord{outcome, Global::Level.Value(), Global::CurrentSeconds.Value(), mKills, Global::Coin.Value()});
    // The record is already in the list, so the first ended run reports 1; main.cpp compares this
    // number with its run limit.
    if (OnRunEnded) OnRunEnded(static_cast<int>(mRuns.size()));
}

std::string RunTracker::GameJson() const {
    World& world = mEngine.GetWorld();
    std::string panels;
    if (auto* manager = mEngine.Service<PanelManager>()) {
        for (const std::string& name : manager->OpenPanelNames()) panels += (panels.empty() ? "" : ", ") + Quoted(name);
    }
    int pickups = 0;
    int pickupLayer = mEngine.Layers().IndexOf("Pickup");
    if (pickupLayer >= 0)
        for (const GameObject* root : world.Roots()) pickups += CountOnLayer(*root, pickupLayer);
    return fmt::format(
        "{{\"scene\": {}, \"open_panels\": [{}], \"level\": {}, \"exp\": {}, \"coin\": {}, \"run_seconds\": {:.4f}, "
        "\"enemies_alive\": {}, \"pickups_alive\": {}}}",
        Quoted(world.ActiveSceneName()), panels, Global::Level.Value(), Global::Exp.Value(), Global::Coin.Value(),
        Global::CurrentSeconds.Value(), EnemyGenerator::EnemyCount.Value(), pickups);
}

std::string RunTracker::RunsJson() const {
    std::string out = "[";
    for (std::size_t i = 0; i < mRuns.size(); ++i) {
        const RunRecord& r = mRuns[i];
        out += fmt::format("{}{{\"outcome\": \"{}\", \"level\": {}, \"seconds\": {:.4f}, \"kills\": {}, \"coins\": {}}}",
                           i ? ", " : "", r.Outcome, r.Level, r.Seconds, r.Kills, r.Coins);
    }
    return out + "]";
}

}  // namespace Brackenholt
