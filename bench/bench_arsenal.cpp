// The whole arsenal under load, headless: a frame of the "Game" scene with N chasing
// enemies round the hero, 5000 pickups lying about, every upgrade at its highest level, every
// weapon paired and the axe switched on: ms per frame, at 1000 and at 2000 enemies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "abilities/Ball.h"
#include "abilities/FlyingKnife.h"
#include "abilities/RotateSword.h"
#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "flow/GameBootstrap.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/Platform.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string ContentDir() {
    if (const char* dir = std::getenv("BRACKENHOLT_CONTENT_DIR")) return dir;
    return ExecutableDir() + "/../content";  // <build>/bench next to <build>/content
}

// The run scene without its spawner and HUD (so nothing pauses), the hero unkillable.
std::unique_ptr<Engine> MakeRun(std::string& error) {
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
    Global::ResetData();
    Global::HP = 1 << 30;
    return engine;
}

// Every upgrade to its last level (the four weapons unlock on the way), then every pairing.
bool ArmFully(Engine& engine) {
    auto* upgrades = Global::System<ExpUpgradeSystem>();
    if (!upgrades) return false;
    for (auto& item : upgrades->Items())
        while (item->CurrentLevel.Value() < item->MaxLevel()) item->Upgrade();
    for (ObservableValue<bool>* paired : {&Global::SuperSword, &Global::SuperKnife, &Global::SuperRotateSword,
                                          &Global::SuperBasketBall, &Global::SuperBomb})
        *paired = true;
    GameObject* hero = nullptr;
    for (GameObject* root : engine.GetWorld().Roots())
        if (root->Name() == "Player") hero = root;
    GameObject* axe = hero ? hero->FindChild("SimpleAxe") : nullptr;
    if (!axe) return false;
    axe->SetActive(true);
    return true;
}

Vec3 InRing(Random& rng, float inner, float outer) {
    float angle = rng.Range(0.0f, 6.2831853f), radius = rng.Range(inner, outer);
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

void Place(Engine& engine, const char* templateName, Vec3 at) {
    GameObject* copy = engine.GetWorld().Instantiate(*FindTemplate(engine, templateName));
    copy->SetPosition(at);
    copy->SetActive(true);
}

void BM_GameFrameFullArsenal(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = MakeRun(error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!ArmFully(*engine)) {
        state.SkipWithError("the upgrades or the axe object are missing");
        return;
    }
    Random& rng = engine->Rng();
    const char* kinds[] = {"Slime", "Bat", "Brute"};
    auto enemies = static_cast<int>(state.range(0));
    for (int i = 0; i < enemies; ++i) {
        GameObject* enemy = engine->GetWorld().Instantiate(*FindTemplate(*engine, kinds[i % 3]));
        enemy->SetPosition(InRing(rng, 2.0f, 30.0f));
        enemy->GetComponent<Enemy>()->HP = 1e9f;  // every weapon keeps hitting, nobody dies
        enemy->SetActive(true);
    }
    // Beyond the widest collecting area, so they stay lying.
    for (int i = 0; i < 5000; ++i) Place(*engine, i % 5 == 0 ? "Coin" : "Exp", InRing(rng, 5.0f, 40.0f));

    World& world = engine->GetWorld();
    std::size_t mostKnives = 0;  // knives are short-lived among so many enemies
    for (int i = 0; i < 120; ++i) {
        engine->RunFrame(kFrame);
        mostKnives = std::max(mostKnives, world.FindAll<FlyingKnife>().size());
    }
    for (auto _ : state) engine->RunFrame(kFrame);
    state.counters["enemies"] = static_cast<double>(world.FindAll<Enemy>().size());
    state.counters["pickups"] = static_cast<double>(world.FindAll<Exp>().size() + world.FindAll<Coin>().size());
    state.counters["balls"] = static_cast<double>(world.FindAll<Ball>().size());
    state.counters["most_knives"] = static_cast<double>(mostKnives);
    RotateSword* ring = world.FindFirst<RotateSword>();
    state.counters["guard_blades"] = ring ? static_cast<double>(ring->Blades().size()) : 0;
    engine.reset();
    Global::ResetForTests();
}
BENCHMARK(BM_GameFrameFullArsenal)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
