// The whole arsenal under load, headless: a frame of the "Game" scene with N chasing
// enemies round the hero, 5000 pickups lying about, every upgrade at its highest level, every
// weapon paired and the axe switched on: ms per frame, at 1000 and at 2000 enemies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameBenchFixture.h"
#include "abilities/Ball.h"
#include "abilities/FlyingKnife.h"
#include "abilities/RotateSword.h"
#include "arena/Enemy.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "platform/core/Engine.h"

namespace Brackenholt {
namespace {

void BM_GameFrameFullArsenal(benchmark::State& state) {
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
    if (!GameBench::AddEnemies(*engine, static_cast<int>(state.range(0)), {}, error) ||
        !GameBench::AddPickups(*engine, 5000, 5, 5.0f, 40.0f, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    World& world = engine->GetWorld();
    std::size_t mostKnives = 0;  // knives are short-lived among so many enemies
    for (int i = 0; i < 120; ++i) {
        engine->RunFrame(GameBench::kFrame);
        mostKnives = std::max(mostKnives, world.FindAll<FlyingKnife>().size());
    }
    for (auto _ : state) engine->RunFrame(GameBench::kFrame);
    state.counters["enemies"] = static_cast<double>(world.FindAll<Enemy>().size());
    state.counters["pickups"] = static_cast<double>(world.FindAll<Exp>().size() + world.FindAll<Coin>().size());
    state.counters["balls"] = static_cast<double>(world.FindAll<Ball>().size());
    state.counters["most_knives"] = static_cast<double>(mostKnives);
    RotateSword* ring = world.FindFirst<RotateSword>();
    state.counters["guard_blades"] = ring ? static_cast<double>(ring->Blades().size()) : 0;
    GameBench::Finish(engine);
}
BENCHMARK(BM_GameFrameFullArsenal)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
