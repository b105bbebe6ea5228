// A field of lying gems, headless: ms per frame of the "Game" scene with 2000 and 8000 gems
// around the hero, most of them in view, without (0) and with (1) their glint drawn in a
// render pass as a run draws it. The glints share the untextured batch of the run's cues.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameBenchFixture.h"
#include "effects/GemGlint.h"
#include "pickups/Exp.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace Brackenholt {
namespace {

void BM_GemFieldFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = GameBench::MakeRunScene(error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Beyond the collecting area, inside the view's height: they stay lying, mostly in view.
    if (!GameBench::AddPickups(*engine, static_cast<int>(state.range(0)), 1000000, 2.5f, 9.0f, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer* renderer = engine->Service<Renderer>();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    int glints = 0;
    ScopedSubscription pass;
    if (state.range(1))
        pass = renderer->AddPass(RenderPassOrder::RunCues, [&](RenderContext& ctx) {
            glints = GemGlint::Draw(ctx, engine->GetWorld(), engine->GetTime().UnscaledTime(), false);
        });
    for (int i = 0; i < 60; ++i) engine->RunFrame(GameBench::kFrame);
    for (auto _ : state) engine->RunFrame(GameBench::kFrame);
    state.counters["gems"] = static_cast<double>(engine->GetWorld().FindAll<Exp>().size());
    state.counters["glints_last_frame"] = glints;
    pass = ScopedSubscription();
    GameBench::Finish(engine);
}
BENCHMARK(BM_GemFieldFrame)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({8000, 0})
    ->Args({8000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
