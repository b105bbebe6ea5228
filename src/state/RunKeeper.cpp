/*
 * Decides when the run in progress is written to the store and when the stored copy is thrown
 * away. LateFrame, Shutdown and the hidden-page hook all pass InRun and MaySave before they reach
 * Save, which captures the run and restarts the coin count with it. Once an outcome is set,
 * LateFrame discards the kept run a single time.
 */
#include "state/RunKeeper.h"

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/web/PageHidden.h"
#include "state/Global.h"
#include "state/RunCoins.h"
#include "state/RunOutcome.h"
#include "state/RunSnapshot.h"

namespace Brackenholt {

RunKeeper::RunKeeper(Engine& engine) : mEngine(engine), mLastSave(engine.GetTime().UnscaledTime()) {
    // No frame runs in a hidden page: the run is saved from the page's handler itself.
    PageHidden::SetHook([this] {
        if (InRun(mEngine) && MaySave(mEngine)) Save(mEngine);
    });
}

// The hook holds this keeper's address, so it must be gone before the keeper is.
RunKeeper::~RunKeeper() { PageHidden::SetHook(nullptr); }

bool RunKeeper::InRun(Engine& engine) const {
    return Player::Default && !RunOutcome::Ended() && engine.GetWorld().ActiveSceneName() == "Game" &&
           !engine.GetWorld().SceneLoadPending();
}

// Only the pause overlay may hold the run: a choice on screen has drawn offers that a saved
// run would not show again.
bool RunKeeper::MaySave(Engine& engine) const {
    const Time& time = engine.GetTime();
    if (time.BaseTimeScale() <= 0) return false;
    for (const std::string& owner : time.Pauses().Owners())
        if (owner != "UIPausePanel") return false;
    return true;
}

void RunKeeper::LateFrame(Engine& engine) {
    if (RunOutcome::Ended() && mKept) {
        Discard();
        mKept = false;
    }
    if (!InRun(engine)) return;
    double now = engine.GetTime().UnscaledTime();
    auto* input = engine.Service<Input>();
    double since = now - mLastSave;
    // After a save at 10.0 s, a coin picked up at 10.2 s is saved from 10.5 s on, an uneventful
    // stretch from 15.0 s on. While MaySave refuses, mLastSave stands still, so an overdue
    // periodic save comes in the first frame that allows it.
    bool due = since >= PeriodSeconds || (Global::Coin.Value() != mLastCoin && since >= CoinSaveSeconds) ||
               (input && input->LeftThisFrame());
    if (due && MaySave(engine)) Save(engine);
}

void RunKeeper::Shutdown(Engine& engine) {
    if (InRun(engine) && MaySave(engine)) Save(engine);
}

void RunKeeper::Save(Engine& engine) {
    KeyValueStore* store = engine.Service<KeyValueStore>();
    if (!store) return;
    {
        // Snapshot and zeroed count must land together: the old count beside a new snapshot would
        // charge a continued run for coins its field no longer holds.
        KeyValueStore::Batch batch(store);
        store->SetString(RunSnapshot::StoreKey, RunSnapshot::Capture(engine));
        store->SetInt(RunCoins::SinceSaveKey, 0);
    }
    RunCoins::Kept(RunCoins::Credit());
    mLastSave = engine.GetTime().UnscaledTime();
    mLastCoin = Global::Coin.Value();
    mKept = true;
    ++mSaves;
    if (OnSaved) OnSaved();
}

void RunKeeper::Discard() {
    RunCoins::Dropped();
    KeyValueStore* store = Global::Store();
    if (!store) return;
    KeyValueStore::Batch batch(store);
    if (store->HasKey(RunSnapshot::StoreKey)) store->DeleteKey(RunSnapshot::StoreKey);
    if (store->HasKey(RunCoins::SinceSaveKey)) store->DeleteKey(RunCoins::SinceSaveKey);
}

}  // namespace Brackenholt
