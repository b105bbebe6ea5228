// The weapons and pickups under load, headless:
// - a frame of the "Game" scene with 1000 enemies round the hero, 5000 pickups lying about
//   and the sword at level 10 (eleven blades every 0.5 s): ms per frame;
// - the drop roll with many pickups alive: the one-of-each tests are index lookups, so
//   the cost must not grow with the pickups lying;
// - the heaviest run: 2000 chasing enemies, 10,000 pickups lying (and none, to show what
//   they cost) and every weapon at its highest level and paired, with the median and 95th
//   percentile of the frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "abilities/SimpleSword.h"
#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "flow/GameBootstrap.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "pickups/PowerUpManager.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/Platform.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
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

Vec3 InRing(Random& rng, float inner, float outer) {
    float angle = rng.Range(0.0f, 6.2831853f), radius = rng.Range(inner, outer);
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

void Place(Engine& engine, const char* templateName, Vec3 at) {
    GameObject* copy = engine.GetWorld().Instantiate(*FindTemplate(engine, templateName));
    copy->SetPosition(at);
    copy->SetActive(true);
}

void BM_GameFrameSwordLevel10(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = MakeRun(error);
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

    Random& rng = engine->Rng();
    const char* kinds[] = {"Slime", "Bat", "Brute"};
    for (int i = 0; i < 1000; ++i) {
        GameObject* enemy = engine->GetWorld().Instantiate(*FindTemplate(*engine, kinds[i % 3]));
        enemy->SetPosition(InRing(rng, 2.0f, 30.0f));
        enemy->GetComponent<Enemy>()->HP = 1e9f;  // every strike hits, nobody dies
        enemy->SetActive(true);
    }
    // Clear of the collecting area, so they stay lying.
    for (int i = 0; i < 5000; ++i) Place(*engine, i % 5 == 0 ? "Coin" : "Exp", InRing(rng, 2.5f, 40.0f));

    for (int i = 0; i < 120; ++i) engine->RunFrame(kFrame);
    for (auto _ : state) engine->RunFrame(kFrame);
    World& world = engine->GetWorld();
    state.counters["enemies"] = static_cast<double>(world.FindAll<Enemy>().size());
    state.counters["pickups"] = static_cast<double>(world.FindAll<Exp>().size() + world.FindAll<Coin>().size());
    state.counters["blades_per_strike"] =
        static_cast<double>(Global::SimpleSwordCount.Value() + Global::AdditionalFlyThingCount.Value());
    engine.reset();
    Global::ResetForTests();
}
BENCHMARK(BM_GameFrameSwordLevel10)->Unit(benchmark::kMillisecond);

// Every upgrade to its last level (the four weapons unlock on the way), every pairing, the axe.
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

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void BM_GameFrame2000EnemiesFullArsenal(benchmark::State& state) {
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
    for (int i = 0; i < 2000; ++i) {
        GameObject* enemy = engine->GetWorld().Instantiate(*FindTemplate(*engine, kinds[i % 3]));
        enemy->SetPosition(InRing(rng, 2.0f, 30.0f));
        enemy->GetComponent<Enemy>()->HP = 1e9f;  // every weapon keeps hitting, nobody dies
        enemy->SetActive(true);
    }
    // Beyond the widest collecting area, so they stay lying.
    auto pickups = static_cast<int>(state.range(0));
    for (int i = 0; i < pickups; ++i) Place(*engine, i % 5 == 0 ? "Coin" : "Exp", InRing(rng, 5.0f, 40.0f));

    for (int i = 0; i < 120; ++i) engine->RunFrame(kFrame);
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->RunFrame(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    World& world = engine->GetWorld();
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["enemies"] = static_cast<double>(world.FindAll<Enemy>().size());
    state.counters["pickups"] = static_cast<double>(world.FindAll<Exp>().size() + world.FindAll<Coin>().size());
    engine.reset();
    Global::ResetForTests();
}
BENCHMARK(BM_GameFrame2000EnemiesFullArsenal)
    ->ArgName("pickups")
    ->Arg(10000)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_DropRoll(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Engine> engine = MakeRun(error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    Random& rng = engine->Rng();
    auto alive = static_cast<int>(state.range(0));
    for (int i = 0; i < alive; ++i) Place(*engine, i % 2 ? "Coin" : "Exp", InRing(rng, 3.0f, 60.0f));
    engine->RunFrame(kFrame);

    // Every roll runs the whole table: no experience, coin or bomb drops, and once a heart
    // and a magnet lie (after the first few rolls) those steps find them and go on.
    Global::ExpPercent = 0;
    Global::CoinPercent = 0;
    Global::BombUnlocked = true;
    Global::BombPercent = 0;
    GameObject* dead = engine->GetWorld().CreateObject("DeadEnemy");
    dead->SetPosition({1, 1, 0});
    for (auto _ : state) Global::GeneratePowerUp(*dead, false);
    state.counters["pickups_alive"] = static_cast<double>(engine->GetWorld().FindAll<Exp>().size() +
                                                          engine->GetWorld().FindAll<Coin>().size());
    engine.reset();
    Global::ResetForTests();
}
BENCHMARK(BM_DropRoll)->Arg(0)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
