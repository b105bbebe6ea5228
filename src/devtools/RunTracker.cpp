#include "devtools/RunTracker.h"

#include <fmt/format.h>

#include <algorithm>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyMiniBoss.h"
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
    for (const GameObject* child : o.Children()) n += CountOnLayer(*child, layer);
    return n;
}

std::string UpgradesJson(const std::vector<OwnedUpgrade>& upgrades) {
    std::string out = "[";
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
        const OwnedUpgrade& u = upgrades[i];
        out += fmt::format("{}{{\"key\": {}, \"level\": {}, \"paired\": {}}}", i ? ", " : "", Quoted(u.Key), u.Level,
                           u.Paired ? "true" : "false");
    }
    return out + "]";
}

std::string EncountersJson(const RunEncounters& met) {
    return fmt::format("\"bosses_met\": {}, \"bosses_killed\": {}, \"chests_opened\": {}, \"chests_confirmed\": {}",
                       met.BossesMet, met.BossesKilled, met.ChestsOpened, met.ChestsConfirmed);
}

}  // namespace

RunTracker::RunTracker(Engine& engine) : mEngine(engine) {
    if (auto* panels = engine.Service<PanelManager>())
        mPanels = panels->OnOpened().Subscribe([this](const std::string& name) { OnPanelOpened(name); });
    mLastEnemyCount = EnemyGenerator::EnemyCount.Value();
    mEnemies = EnemyGenerator::EnemyCount.Register([this](int count) {
        // Every living enemy counts itself; one that leaves during a run has been killed.
        if (mInRun && count < mLastEnemyCount) mKills += mLastEnemyCount - count;
        mLastEnemyCount = count;
    });
}

RunTracker::~RunTracker() = default;

void RunTracker::OnPanelOpened(const std::string& name) {
    if (name == "UIGamePanel") {
        mInRun = true;
        mKills = 0;
        mMet = {};
        mBosses.clear();
        mChestShown = false;
    } else if (name == "UIGameOverPanel") {
        EndRun("game_over");
    } else if (name == "UIGamePassPanel") {
        EndRun("passed");
    }
}

void RunTracker::EndRun(const char* outcome) {
    if (!mInRun) return;
    mInRun = false;
    mRuns.push_back(RunRecord{outcome, Global::Level.Value(), Global::CurrentSeconds.Value(), mKills, Global::Coin.Value(),
                              mMet, OwnedUpgrades()});
    if (OnRunEnded) OnRunEnded(static_cast<int>(mRuns.size()));
}

std::vector<OwnedUpgrade> RunTracker::OwnedUpgrades() {
    std::vector<OwnedUpgrade> owned;
    auto* system = Global::System<ExpUpgradeSystem>();
    if (!system) return owned;
    for (const auto& item : system->Items()) {
        if (item->CurrentLevel.Value() < 1) continue;
        auto flag = system->PairedProperties.find(item->Key());
        bool paired = flag != system->PairedProperties.end() && flag->second->Value();
        owned.push_back(OwnedUpgrade{item->Key(), item->CurrentLevel.Value(), paired});
    }
    return owned;
}

void RunTracker::LateFrame(Engine& engine) {
    if (!mInRun) return;
    WatchBosses(engine);
    WatchChestPanel(engine);
}

// A boss is met once it is on screen and killed when it goes with no hit points left; by the
// frame's end a boss destroyed this frame is still there to be read.
void RunTracker::WatchBosses(Engine& engine) {
    for (EnemyMiniBoss* boss : engine.GetWorld().FindAll<EnemyMiniBoss>()) {
        ObjectHandle handle = boss->Object().Handle();
        auto known = std::find_if(mBosses.begin(), mBosses.end(), [&](const TrackedBoss& b) { return b.Handle == handle; });
        if (known == mBosses.end()) known = mBosses.insert(mBosses.end(), TrackedBoss{handle, false});
        if (!known->Met && boss->Sprite && boss->Sprite->IsVisible()) {
            known->Met = true;
            ++mMet.BossesMet;
        }
    }
    for (auto it = mBosses.begin(); it != mBosses.end();) {
        GameObject* object = it->Handle.GetEvenIfDestroyed();
        if (object && !object->IsDestroyed()) {
            ++it;
            continue;
        }
        const EnemyMiniBoss* boss = object ? object->GetComponent<EnemyMiniBoss>() : nullptr;
        if (boss && boss->HP <= 0) ++mMet.BossesKilled;
        it = mBosses.erase(it);
    }
}

void RunTracker::WatchChestPanel(Engine& engine) {
    auto* panels = engine.Service<PanelManager>();
    auto* hud = panels ? panels->Get<UIGamePanel>() : nullptr;
    TreasureChestPanel* chest = hud ? hud->TreasureChestPanel.Get() : nullptr;
    bool shown = chest && chest->IsShown();
    if (shown && !mChestShown) ++mMet.ChestsOpened;
    // Hidden with the HUD still there: its button closed it, not the end of the scene.
    if (!shown && mChestShown && chest) ++mMet.ChestsConfirmed;
    mChestShown = shown;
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
        "\"enemies_alive\": {}, \"pickups_alive\": {}, {}, \"upgrades\": {}}}",
        Quoted(world.ActiveSceneName()), panels, Global::Level.Value(), Global::Exp.Value(), Global::Coin.Value(),
        Global::CurrentSeconds.Value(), EnemyGenerator::EnemyCount.Value(), pickups, EncountersJson(mMet),
        UpgradesJson(OwnedUpgrades()));
}

std::string RunTracker::RunsJson() const {
    std::string out = "[";
    for (std::size_t i = 0; i < mRuns.size(); ++i) {
        const RunRecord& r = mRuns[i];
        out += fmt::format(
            "{}{{\"outcome\": \"{}\", \"level\": {}, \"seconds\": {:.4f}, \"kills\": {}, \"coins\": {}, {}, "
            "\"upgrades\": {}}}",
            i ? ", " : "", r.Outcome, r.Level, r.Seconds, r.Kills, r.Coins, EncountersJson(r.Met), UpgradesJson(r.Upgrades));
    }
    return out + "]";
}

}  // namespace Brackenholt
