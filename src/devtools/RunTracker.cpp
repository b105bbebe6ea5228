/*
 * Follows runs from the outside and keeps a RunRecord for each finished one. The opening of the
 * game panel starts a run, and the game-over or game-pass panel ends it. In between, drops in the
 * enemy count add up to kills, while LateFrame compares bosses and the chest panel with what it
 * saw a frame earlier and then passes the kill total to the feel recorder. LateFrame has to run at
 * the end of each frame, while objects destroyed in it can still be read. GameJson reports the
 * present state, RunsJson the finished runs.
 */
#include "devtools/RunTracker.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/PanelManager.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "ui/TreasureChestPanel.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

namespace {

using Json = nlohmann::ordered_json;

// Times are kept to four decimals, as the report has always given them.
double FourDecimals(float seconds) { return Json::parse(fmt::format("{:.4f}", seconds)).get<double>(); }

// Names come from content and the command line: a byte that is not UTF-8 is replaced, never thrown on.
std::string JsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Counts over the whole field, on screen or not. Each object is checked for itself, and the walk
// goes on below one that does not count.
int CountOnLayer(const GameObject& o, int layer) {
    int n = (!o.IsDestroyed() && o.ActiveInHierarchy() && o.Layer() == layer) ? 1 : 0;
    for (const GameObject* child : o.Children()) n += CountOnLayer(*child, layer);
    return n;
}

Json UpgradesJson(const std::vector<OwnedUpgrade>& upgrades) {
    Json out = Json::array();
    for (const OwnedUpgrade& u : upgrades) out.push_back({{"key", u.Key}, {"level", u.Level}, {"paired", u.Paired}});
    return out;
}

// Shared by both reports, so that a live run and a finished one use the same keys.
void AddEncounters(Json& out, const RunEncounters& met) {
    out["bosses_met"] = met.BossesMet;
    out["bosses_killed"] = met.BossesKilled;
    out["chests_opened"] = met.ChestsOpened;
    out["chests_confirmed"] = met.ChestsConfirmed;
}

}  // namespace

RunTracker::RunTracker(Engine& engine) : mEngine(engine) {
    // Without a PanelManager no news of panels arrives here, and so no run begins.
    if (auto* panels = engine.Service<PanelManager>())
        mPanels = panels->OnOpened().Subscribe([this](const std::string& name) { OnPanelOpened(name); });
    // Read before listening, so that the first change is measured against the present count and
    // not against zero.
    mLastEnemyCount = EnemyGenerator::EnemyCount.Value();
    mEnemies = EnemyGenerator::EnemyCount.Register([this](int count) {
        // Every living enemy counts itself; one that leaves during a run has been killed.
        if (mInRun && count < mLastEnemyCount) mKills += mLastEnemyCount - count;
        // The baseline also moves outside runs and on a rise, so only a drop during a run counts:
        // from 12 to 10 adds two kills, from 10 back to 12 none.
        mLastEnemyCount = count;
    });
}

RunTracker::~RunTracker() = default;

void RunTracker::OnPanelOpened(const std::string& name) {
    // If this panel opens again while a run is still going, the counters start over and the
    // earlier run leaves no RunRecord.
    if (name == "UIGamePanel") {
        mInRun = true;
        mKills = 0;
        mMet = {};
        mBosses.clear();
        mChestShown = false;
        if (mRecordFeel) mFeel.BeginRun();
    } else if (name == "UIGameOverPanel") {
        EndRun("game_over");
    } else if (name == "UIGamePassPanel") {
        EndRun("passed");
    }
}

void RunTracker::EndRun(const char* outcome) {
    // The first end panel decides the outcome; another one opening after it adds no second record.
    if (!mInRun) return;
    mInRun = false;
    mFeel.EndRun(outcome, Global::CurrentSeconds.Value());
    mRuns.push_back(RunRecord{outcome, Global::Level.Value(), Global::CurrentSeconds.Value(), mKills, Global::Coin.Value(),
                              mMet, OwnedUpgrades()});
    // Called last, so a handler that asks for RunsJson already finds this run in it. The argument
    // is the number of finished runs, 1 after the first.
    if (OnRunEnded) OnRunEnded(static_cast<int>(mRuns.size()));
}

std::vector<OwnedUpgrade> RunTracker::OwnedUpgrades() {
    std::vector<OwnedUpgrade> owned;
    auto* system = Global::System<ExpUpgradeSystem>();
    if (!system) return owned;
    for (const auto& item : system->Items()) {
        // An upgrade below level 1 has not been taken and is left out.
        if (item->CurrentLevel.Value() < 1) continue;
        auto flag = system->PairedProperties.find(item->Key());
        // Not every upgrade need have a pairing flag; a key without one is reported as not paired.
        bool paired = flag != system->PairedProperties.end() && flag->second->Value();
        owned.push_back(OwnedUpgrade{item->Key(), item->CurrentLevel.Value(), paired});
    }
    return owned;
}

void RunTracker::LateFrame(Engine& engine) {
    if (!mInRun) return;
    WatchBosses(engine);
    WatchChestPanel(engine);
    // Feel comes last and takes the running kill total, not the kills of this frame.
    mFeel.Frame(engine, mKills);
}

// A boss is met once it is on screen and killed when it goes with no hit points left; by the
// frame's end a boss destroyed this frame is still there to be read.
void RunTracker::WatchBosses(Engine& engine) {
    for (EnemyMiniBoss* boss : engine.GetWorld().FindAll<EnemyMiniBoss>()) {
        // Bosses are remembered by handle, not pointer, because an entry has to outlive its object
        // for the second loop to notice that it went.
        ObjectHandle handle = boss->Object().Handle();
        auto known = std::find_if(mBosses.begin(), mBosses.end(), [&](const TrackedBoss& b) { return b.Handle == handle; });
        if (known == mBosses.end()) known = mBosses.insert(mBosses.end(), TrackedBoss{handle, false});
        // Met is set once per boss, so one that leaves the screen and returns is not counted
        // again.
        if (!known->Met && boss->Sprite && boss->Sprite->IsVisible()) {
            known->Met = true;
            ++mMet.BossesMet;
        }
    }
    for (auto it = mBosses.begin(); it != mBosses.end();) {
        // Three cases: a living boss keeps its entry; one destroyed but still readable is judged
        // by its HP; one already gone altogether is dropped without counting as a kill.
        GameObject* object = it->Handle.GetEvenIfDestroyed();
        if (object && !object->IsDestroyed()) {
            ++it;
            continue;
        }
        const EnemyMiniBoss* boss = object ? object->GetComponent<EnemyMiniBoss>() : nullptr;
        // A boss removed with hit points left, as when its scene is cleared, is no kill. Met is
        // not asked for, so a boss that dies before it was ever visible raises only the killed
        // count.
        if (boss && boss->HP <= 0) ++mMet.BossesKilled;
        it = mBosses.erase(it);
    }
}

void RunTracker::WatchChestPanel(Engine& engine) {
    auto* panels = engine.Service<PanelManager>();
    auto* hud = panels ? panels->Get<UIGamePanel>() : nullptr;
    TreasureChestPanel* chest = hud ? hud->TreasureChestPanel.Get() : nullptr;
    bool shown = chest && chest->IsShown();
    // Only changes count: hidden, shown, shown, hidden over four frames gives one chest opened and
    // one confirmed.
    if (shown && !mChestShown) ++mMet.ChestsOpened;
    // Hidden with the HUD still there: its button closed it, not the end of the scene.
    if (!shown && mChestShown && chest) ++mMet.ChestsConfirmed;
    mChestShown = shown;
}

std::string RunTracker::GameJson() const {
    World& world = mEngine.GetWorld();
    Json panels = Json::array();
    if (auto* manager = mEngine.Service<PanelManager>())
        for (const std::string& name : manager->OpenPanelNames()) panels.push_back(name);
    int pickups = 0;
    int pickupLayer = mEngine.Layers().IndexOf("Pickup");
    // An unknown layer gives a negative index, and the count stays zero.
    if (pickupLayer >= 0)
        for (const GameObject* root : world.Roots()) pickups += CountOnLayer(*root, pickupLayer);
    Json out{{"scene", world.ActiveSceneName()},
             {"open_panels", std::move(panels)},
             {"level", Global::Level.Value()},
             {"exp", Global::Exp.Value()},
             {"coin", Global::Coin.Value()},
             {"run_seconds", FourDecimals(Global::CurrentSeconds.Value())},
             {"hp", Global::HP.Value()},
             {"enemies_alive", EnemyGenerator::EnemyCount.Value()},
             {"pickups_alive", pickups}};
    // Without a hero the "hero" key is left out altogether, so readers must not rely on it.
    if (Player::Default) {
        Vec3 hero = Player::Default->Object().Position();
        out["hero"] = Json::array({FourDecimals(hero.x), FourDecimals(hero.y)});
    }
    // These counters are cleared only when the next run starts, so between runs they still show
    // the last one.
    AddEncounters(out, mMet);
    out["upgrades"] = UpgradesJson(OwnedUpgrades());
    return JsonText(out);
}

std::string RunTracker::RunsJson() const {
    Json out = Json::array();
    // A run still in progress is not in this list; it joins when EndRun stores it.
    for (const RunRecord& r : mRuns) {
        Json run{{"outcome", r.Outcome},
                 {"level", r.Level},
                 {"seconds", FourDecimals(r.Seconds)},
                 {"kills", r.Kills},
                 {"coins", r.Coins}};
        AddEncounters(run, r.Met);
        run["upgrades"] = UpgradesJson(r.Upgrades);
        out.push_back(std::move(run));
    }
    return JsonText(out);
}

}  // namespace Brackenholt
