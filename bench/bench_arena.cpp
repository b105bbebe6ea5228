// A frame of the "Game" scene, headless, with N enemies chasing a hero who stands among
// them: their steering, the physics of the crowd (bodies and hurt boxes), visibility, the
// camera, the ground and the frame's bookkeeping. Reports milliseconds per frame and fits
// the growth with N (it should stay close to linear).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameBenchFixture.h"
#include "arena/EnemyGenerator.h"
#include "platform/core/Engine.h"

namespace Brackenholt {
namespace {

void BM_GameFrameWithChasingEnemies(benchmark::State& state) {
    auto count = static_cast<int>(state.range(0));
    std::string error;
    GameBench::SceneOptions scene;
    scene.ResetRun = false;  // the hero as the scene boots him: no weapons
    std::unique_ptr<Engine> engine = GameBench::MakeRunScene(error, scene);
    GameBench::EnemyOptions enemies;
    enemies.Inner = 3.0f;
    enemies.Immortal = false;
    if (!engine || !GameBench::AddEnemies(*engine, count, enemies, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Two seconds in: the near ones press on the hero, the far ones are still coming.
    GameBench::Run(*engine, 120);
    for (auto _ : state) engine->RunFrame(GameBench::kFrame);
    state.SetComplexityN(count);
    state.counters["enemies"] = static_cast<double>(EnemyGenerator::EnemyCount.Value());
    GameBench::Finish(engine);
}
BENCHMARK(BM_GameFrameWithChasingEnemies)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
