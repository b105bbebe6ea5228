// The weapons and pickups under load, headless:
// - a frame of the "Game" scene with 1000 enemies round the hero, 5000 pickups lying about
//   and the sword at level 10 (eleven blades every 0.5 s): ms per frame;
// - the drop roll with many pickups alive: the one-of-each tests are index lookups, so
//   the cost must not grow with the pickups lying;
// - the heaviest run: 2000 chasing enemies, 10,000 pickups lying (and 5000 and none, to show
//   what they cost) and every weapon at its highest level and paired, with the median and 95th
//   percentile of the frame times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GameBenchFixture.h"
#include "abilities/SimpleSword.h"
#include "arena/Enemy.h"
#include "pickups/Coin.h"
#include "pickups/DropTable.h"
#include "pickups/Exp.h"
#include "pickups/PowerUpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

using GameBench::kFrame;

void BM_GameFrameSwordLevel10(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = GameBench::MakeRunScene(error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* upgrades = Global::System<ExpUpgradeSystem>();
    ExpUpgradeItem* sword = upgrades ? upgrades->Find("simple_sword") : nullptr;
    if (!sword) {
        state.SkipWithError("no sword upgrade");
        return;
    }
    for (int level = 0; level < 10; ++level) sword->Upgrade();
    // The pickups lie clear of the collecting area, so they stay lying.
    if (!GameBench::AddEnemies(*engine, 1000, {}, error) || !GameBench::AddPickups(*engine, 5000, 5, 2.5f, 40.0f, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    GameBench::Run(*engine, 120);
    for (auto _ : state) engine->RunFrame(kFrame);
    World& world = engine->GetWorld();
    state.counters["enemies"] = static_cast<double>(world.FindAll<Enemy>().size());
    state.counters["pickups"] = static_cast<double>(world.FindAll<Exp>().size() + world.FindAll<Coin>().size());
    state.counters["blades_per_strike"] =
        static_cast<double>(Global::SimpleSwordCount.Value() + Global::AdditionalFlyThingCount.Value());
    GameBench::Finish(engine);
}
BENCHMARK(BM_GameFrameSwordLevel10)->Unit(benchmark::kMillisecond);

void BM_GameFrame2000EnemiesFullArsenal(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = GameBench::MakeRunScene(error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!GameBench::ArmFully(*engine)) {
        state.SkipWithError("the upgrades or the axe object are missing");
        return;
    }
    // The pickups lie beyond the widest collecting area, so they stay lying.
    auto pickups = static_cast<int>(state.range(0));
    if (!GameBench::AddEnemies(*engine, 2000, {}, error) ||
        !GameBench::AddPickups(*engine, pickups, 5, 5.0f, 40.0f, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    GameBench::Run(*engine, 120);
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->RunFrame(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    World& world = engine->GetWorld();
    state.counters["p50_ms"] = GameBench::Percentile(ms, 0.50);
    state.counters["p95_ms"] = GameBench::Percentile(ms, 0.95);
    state.counters["enemies"] = static_cast<double>(world.FindAll<Enemy>().size());
    state.counters["pickups"] = static_cast<double>(world.FindAll<Exp>().size() + world.FindAll<Coin>().size());
    GameBench::Finish(engine);
}
BENCHMARK(BM_GameFrame2000EnemiesFullArsenal)
    ->ArgName("pickups")
    ->Arg(10000)
    ->Arg(5000)  // with the other two, shows whether the cost grows linearly with the pickups
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    // The same stretch of the fight every run: it changes as it goes on (enemies close in,
    // numbers pile up), so a run timed to a minimum covered a different part each time.
    ->Iterations(900);

void BM_DropRoll(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = GameBench::MakeRunScene(error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto alive = static_cast<int>(state.range(0));
    for (int i = 0; i < alive; ++i)
        GameBench::Place(*engine, i % 2 ? "Coin" : "Exp", GameBench::InRing(engine->Rng(), 3.0f, 60.0f));
    engine->RunFrame(kFrame);
    // Every roll runs the whole table: no experience, coin or bomb drops, and once a heart
    // and a magnet lie (after the first few rolls) those steps find them and go on.
    Global::ExpPercent = 0;
    Global::CoinPercent = 0;
    Global::BombUnlocked = true;
    Global::BombPercent = 0;
    GameObject* dead = engine->GetWorld().CreateObject("DeadEnemy");
    dead->SetPosition({1, 1, 0});
    for (auto _ : state) DropTable::Drop(*dead, false);
    state.counters["pickups_alive"] = static_cast<double>(engine->GetWorld().FindAll<Exp>().size() +
                                                          engine->GetWorld().FindAll<Coin>().size());
    GameBench::Finish(engine);
}
BENCHMARK(BM_DropRoll)->Arg(0)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
