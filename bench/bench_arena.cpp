// A frame of the "Game" scene, headless, with N enemies chasing a hero who stands among
// them: their steering, the physics of the crowd (bodies and hurt boxes), visibility, the
// camera, the ground and the frame's bookkeeping. Reports milliseconds per frame and fits
// the growth with N (it should stay close to linear).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "arena/Player.h"
#include "flow/GameBootstrap.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/Platform.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string ContentDir() {
    if (const char* dir = std::getenv("BRACKENHOLT_CONTENT_DIR")) return dir;
    return ExecutableDir() + "/../content";  // <build>/bench next to <build>/content
}

// The run scene with its spawner and HUD left out, and `count` enemies in a ring round the
// hero, who cannot die.
std::unique_ptr<Engine> MakeArena(int count, std::string& error) {
    Global::ResetForTests();
    auto engine = std::make_unique<Engine>(7);
    engine->SetContentDir(ContentDir());
    PlatformOptions options;
    options.Headless = true;
    options.MemoryStore = true;
    options.Width = 1920;
    options.Height = 1080;
    PlatformServices services;
    bool badContent = false;
    if (!InstallPlatform(*engine, options, services, error, badContent)) return nullptr;
    if (error = InstallGame(*engine); !error.empty()) return nullptr;
    engine->Boot("Game");
    for (GameObject* root : engine->GetWorld().Roots()) {
        if (root->Name() == "GameUIController") root->Destroy();
        if (root->GetComponent<EnemyGenerator>()) root->SetActive(false);
    }
    Global::HP = 1 << 30;
    const char* kinds[] = {"Slime", "Bat", "Brute"};
    Random& rng = engine->Rng();
    for (int i = 0; i < count; ++i) {
        GameObject* prototype = FindTemplate(*engine, kinds[i % 3]);
        if (!prototype) {
            error = std::string("no template ") + kinds[i % 3];
            return nullptr;
        }
        GameObject* enemy = engine->GetWorld().Instantiate(*prototype);
        float angle = rng.Range(0.0f, 6.2831853f), radius = rng.Range(3.0f, 30.0f);
        enemy->SetPosition(Vec3{radius * std::cos(angle), radius * std::sin(angle), 0});
        enemy->SetActive(true);
    }
    return engine;
}

void BM_GameFrameWithChasingEnemies(benchmark::State& state) {
    auto count = static_cast<int>(state.range(0));
    std::string error;
    std::unique_ptr<Engine> engine = MakeArena(count, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Two seconds in: the near ones press on the hero, the far ones are still coming.
    for (int i = 0; i < 120; ++i) engine->RunFrame(kFrame);
    for (auto _ : state) engine->RunFrame(kFrame);
    state.SetComplexityN(count);
    state.counters["enemies"] = static_cast<double>(EnemyGenerator::EnemyCount.Value());
    engine.reset();
    Global::ResetForTests();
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
