#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "state/Global.h"

namespace Brackenholt::Testing {

/// Records what was asked of it; every request plays.
class RecordingSoundPlayer : public SoundPlayer {
public:
    bool Play(const std::string& name) override {
        Played.push_back(name);
        return true;
    }
    SoundHandle PlayLoop(const std::string& name) override {
        Played.push_back(name);
        return {};
    }
    void SetRepeatMode(bool on, int windowFrames) override {
        RepeatMode = on;
        RepeatWindow = windowFrames;
    }
    bool HasClip(const std::string&) const override { return true; }
    int LoopingChannels() const override { return 0; }
    bool PlayMusic(const std::string& name) override {
        Music = name;
        return true;
    }
    void StopMusic() override { Music.clear(); }
    std::string CurrentMusic() const override { return Music; }
    bool HasMusic(const std::string&) const override { return true; }

    std::vector<std::string> Played;
    std::string Music;
    bool RepeatMode = false;
    int RepeatWindow = 0;
};

/// One engine with a recording sound player and a store (in memory unless a test makes
/// another), and the game's statics reset before and after each case.
class GameStateFixture : public ::testing::Test {
protected:
    using StoreFactory = std::function<std::unique_ptr<KeyValueStore>()>;

    GameStateFixture() {
        Global::ResetForTests();
        MakeEngine();
    }
    ~GameStateFixture() override {
        Global::ResetForTests();
        mEngine.reset();
    }

    Engine& GetEngine() { return *mEngine; }
    KeyValueStore& Store() { return *mStore; }
    bool HasStore() const { return mStore != nullptr; }
    RecordingSoundPlayer& Sound() { return *mSound; }

    /// Every write to the store since the last call of StartRecordingWrites, as "key=value".
    const std::vector<std::string>& Writes() const { return mWrites; }
    /// The writes of each batch committed since then, in the same form.
    const std::vector<std::vector<std::string>>& Batches() const { return mBatches; }
    void StartRecordingWrites() {
        mWrites.clear();
        mBatches.clear();
        if (!mStore) return;
        mStore->SetCommitObserver([this](const std::string& key, KeyValueStore::ValueType, const std::string& text) {
            mWrites.push_back(key + "=" + text);
        });
        mStore->SetBatchObserver([this](KeyValueStore::BatchStage stage, const std::vector<KeyValueStore::Entry>& writes) {
            if (stage != KeyValueStore::BatchStage::Committed) return;
            mBatches.emplace_back();
            for (const auto& e : writes) mBatches.back().push_back(e.Key + "=" + e.Text);
        });
    }

    /// Start-up as the platform runs it, with writes recorded from then on.
    void StartGame() {
        StartRecordingWrites();
        Global::AutoInit();
    }

    /// Quits the application and starts it again. The in-memory store's contents are
    /// carried over, as a file would keep them; a store from UseStore reopens itself.
    void Restart() {
        std::vector<KeyValueStore::Entry> kept;
        if (!mMakeStore && mStore) kept = mStore->SnapshotAll();
        Global::ResetForTests();
        mEngine.reset();
        MakeEngine();
        for (auto& entry : kept) mStore->SetFromText(entry.Key, entry.Type, entry.Text);
        StartGame();
    }
    /// From now on the engine's store is made by this factory (a new engine is made now).
    void UseStore(StoreFactory makeStore) {
        Global::ResetForTests();
        mEngine.reset();
        mMakeStore = std::move(makeStore);
        MakeEngine();
    }

    /// Runs frames until the frame with this number has run.
    void RunThroughFrame(std::uint64_t frame) {
        while (mEngine->FramesRun() == 0 || mEngine->GetTime().FrameCount() < frame) mEngine->RunFrame(1.0f / 60.0f);
    }
    std::uint64_t FrameCount() const { return mEngine->GetTime().FrameCount(); }

private:
    void MakeEngine() {
        mWrites.clear();
        mBatches.clear();
        mEngine = std::make_unique<Engine>(7);
        mSound = mEngine->AddService(std::make_unique<RecordingSoundPlayer>());
        mEngine->ExposeService<SoundPlayer>(mSound);
        // A factory that makes nothing leaves the engine without a store.
        std::unique_ptr<KeyValueStore> store = mMakeStore ? mMakeStore() : std::make_unique<MemoryStore>();
        mStore = store ? mEngine->AddService<KeyValueStore>(std::move(store)) : nullptr;
    }

    StoreFactory mMakeStore;
    std::unique_ptr<Engine> mEngine;
    RecordingSoundPlayer* mSound = nullptr;
    KeyValueStore* mStore = nullptr;
    std::vector<std::string> mWrites;
    std::vector<std::vector<std::string>> mBatches;
};

}  // namespace Brackenholt::Testing
