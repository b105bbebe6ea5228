// What a coin purchase costs the save file: its 17 writes as separate commits (as the shop
// once saved them), the same writes as one batch, and the shop's own purchase.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/SqliteStore.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

const char* const kFlags[] = {"coin_percent_lv1", "coin_percent_lv2", "coin_percent_lv3", "coin_percent_lv4",
                              "exp_percent",      "max_hp",           "max_hp1",          "max_hp2",
                              "max_hp3",          "max_hp4",          "max_hp5",          "max_hp6",
                              "max_hp7",          "max_hp8",          "max_hp9"};

// A fresh data folder for one benchmark, removed after it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "brackenholt-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) mPath = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!mPath.empty()) fs::remove_all(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

void Purchase(KeyValueStore& store, int coin) {
    store.SetFloat("ExpPercent", 0.5f);
    store.SetInt("coin", coin);
    for (const char* key : kFlags) store.SetInt(key, key[0] == 'e' ? 1 : 0);
}

// Counts commits: each batch once, and each write told outside a batch.
struct CommitCounter {
    std::int64_t Commits = 0;
    bool InsideBatch = false;
    void Watch(KeyValueStore& store) {
        store.SetCommitObserver([this](const std::string&, KeyValueStore::ValueType, const std::string&) {
            if (!InsideBatch) ++Commits;
        });
        store.SetBatchObserver([this](KeyValueStore::BatchStage stage, const std::vector<KeyValueStore::Entry>&) {
            InsideBatch = stage == KeyValueStore::BatchStage::Committing;
            if (stage == KeyValueStore::BatchStage::Committed) ++Commits;
        });
    }
    double PerIteration(const benchmark::State& state) const {
        return static_cast<double>(Commits) / static_cast<double>(state.iterations());
    }
};

void BM_PurchaseAsSeparateCommits(benchmark::State& state) {
    BenchFolder folder;
    SqliteStore store(folder.Path());
    CommitCounter counter;
    counter.Watch(store);
    int coin = 1 << 30;
    for (auto _ : state) Purchase(store, --coin);
    state.counters["commits_per_purchase"] = counter.PerIteration(state);
}
BENCHMARK(BM_PurchaseAsSeparateCommits)->Unit(benchmark::kMicrosecond);

void BM_PurchaseInOneBatch(benchmark::State& state) {
    BenchFolder folder;
    SqliteStore store(folder.Path());
    CommitCounter counter;
    counter.Watch(store);
    int coin = 1 << 30;
    for (auto _ : state) {
        KeyValueStore::Batch purchase(&store);
        Purchase(store, --coin);
    }
    state.counters["commits_per_purchase"] = counter.PerIteration(state);
}
BENCHMARK(BM_PurchaseInOneBatch)->Unit(benchmark::kMicrosecond);

// The shop's purchase itself (effect, payment, the fifteen flags), on a file store.
void BM_ShopPurchase(benchmark::State& state) {
    BenchFolder folder;
    Global::ResetForTests();
    {
        Engine engine(7);
        auto* store = engine.AddService<KeyValueStore>(std::make_unique<SqliteStore>(folder.Path()));
        Global::AutoInit();
        CoinUpgradeItem& item = *Global::System<CoinUpgradeSystem>()->Items()[4];  // the cheap experience step
        Global::Coin = 1 << 30;
        CommitCounter counter;
        counter.Watch(*store);
        for (auto _ : state) item.Upgrade();
        state.counters["commits_per_purchase"] = counter.PerIteration(state);
        Global::ResetForTests();
    }
}
BENCHMARK(BM_ShopPurchase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
