// Keeping and continuing a run, headless, with the hero fully armed among N enemies and M
// pickups: the save the keeper makes every few seconds (ms and bytes), and a continue from the
// start screen's button to the restored scene (the game scene's loading included).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameBenchFixture.h"
#include "platform/core/Engine.h"
#include "state/RunSnapshot.h"

namespace Brackenholt {
namespace {

std::unique_ptr<Engine> Crowd(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = GameBench::MakeRunScene(error);
    if (engine && GameBench::ArmFully(*engine) &&
        GameBench::AddEnemies(*engine, static_cast<int>(state.range(0)), {}, error) &&
        GameBench::AddPickups(*engine, static_cast<int>(state.range(1)), 5, 2.5f, 40.0f, error)) {
        GameBench::Run(*engine, 60);
        return engine;
    }
    state.SkipWithError(error.empty() ? "the scene could not be armed" : error.c_str());
    return nullptr;
}

void BM_SaveRun(benchmark::State& state) {
    std::unique_ptr<Engine> engine = Crowd(state);
    if (!engine) return;
    std::size_t bytes = 0;
    for (auto _ : state) bytes = RunSnapshot::Capture(*engine).size();
    state.counters["bytes"] = static_cast<double>(bytes);
    GameBench::Finish(engine);
}
BENCHMARK(BM_SaveRun)->Args({100, 500})->Args({1000, 5000})->Args({2000, 10000})->Unit(benchmark::kMillisecond);

void BM_ContinueRun(benchmark::State& state) {
    std::unique_ptr<Engine> engine = Crowd(state);
    if (!engine) return;
    const std::string saved = RunSnapshot::Capture(*engine);
    for (auto _ : state) {
        std::string error;
        if (!RunSnapshot::Continue(*engine, saved, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine->RunFrame(GameBench::kFrame);  // the scene load and the restore happen at its end
    }
    state.counters["restore_ms"] = RunSnapshot::LastRestoreMilliseconds();
    GameBench::Finish(engine);
}
BENCHMARK(BM_ContinueRun)->Args({100, 500})->Args({1000, 5000})->Args({2000, 10000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Brackenholt
BENCHMARK_MAIN();
