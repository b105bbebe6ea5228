/*
 * Boots the real game scene on a headless engine and hands it to a benchmark to fill, arm and run.
 * MakeRunScene comes first and yields the engine the other scene helpers take; Finish ends its
 * life. Part of the game's state lives in Global's static values, outside the engine, so it is
 * cleared both before an engine is built and after one is destroyed. Positions are drawn from the
 * engine's own random generator, so the order in which things are added also decides where they
 * land.
 */
#include "GameBenchFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "flow/GameBootstrap.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/Platform.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt::GameBench {

namespace {

std::string ContentDir() {
    if (const char* dir = std::getenv("BRACKENHOLT_CONTENT_DIR")) return dir;
    return ExecutableDir() + "/../content";  // <build>/bench next to <build>/content
}

}  // namespace

std::unique_ptr<Engine> MakeRunScene(std::string& error, const SceneOptions& options) {
    Global::ResetForTests();
    auto engine = std::make_unique<Engine>(7);
    engine->SetContentDir(ContentDir());
    PlatformOptions platform;
    platform.Headless = true;
    platform.MemoryStore = true;
    platform.Width = 1920;
    platform.Height = 1080;
    PlatformServices services;
    bool badContent = false;
    if (!InstallPlatform(*engine, platform, services, error, badContent)) return nullptr;
    if (error = InstallGame(*engine); !error.empty()) return nullptr;
    engine->Boot("Game");
    for (GameObject* root : engine->GetWorld().Roots()) {
        if (root->Name() == "GameUIController") root->Destroy();
        if (root->GetComponent<EnemyGenerator>()) root->SetActive(false);
    }
    if (options.ResetRun) Global::ResetData();
    // Set after the optional reset, so that the reset cannot replace it.
    Global::HP = 1 << 30;
    return engine;
}

void Finish(std::unique_ptr<Engine>& engine) {
    // The engine goes first, so that whatever its objects write to the static values while being
    // destroyed is cleared too.
    engine.reset();
    Global::ResetForTests();
}

Vec3 InRing(Random& rng, float inner, float outer) {
    // The distance is not weighted by area, so points crowd toward the inner edge: an even draw
    // from 2 to 30 puts half of them within 16, on 28% of the ring's area.
    float angle = rng.Range(0.0f, 6.2831853f), radius = rng.Range(inner, outer);
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

bool AddEnemies(Engine& engine, int count, const EnemyOptions& options, std::string& error) {
    const char* kinds[] = {"Slime", "Bat", "Brute"};
    for (int i = 0; i < count; ++i) {
        GameObject* prototype = FindTemplate(engine, kinds[i % 3]);
        if (!prototype) {
            error = std::string("no template ") + kinds[i % 3];
            return false;
        }
        GameObject* enemy = engine.GetWorld().Instantiate(*prototype);
        enemy->SetPosition(InRing(engine.Rng(), options.Inner, options.Outer));
        // Position and HP are set before the enemy is switched on, so it never runs with the
        // template's values.
        if (options.Immortal) enemy->GetComponent<Enemy>()->HP = 1e9f;
        enemy->SetActive(true);
    }
    return true;
}

bool Place(Engine& engine, const char* templateName, Vec3 at) {
    GameObject* prototype = FindTemplate(engine, templateName);
    if (!prototype) return false;
    GameObject* copy = engine.GetWorld().Instantiate(*prototype);
    copy->SetPosition(at);
    copy->SetActive(true);
    return true;
}

bool AddPickups(Engine& engine, int count, int coinEvery, float inner, float outer, std::string& error) {
    for (int i = 0; i < count; ++i) {
        // `coinEvery` must not be zero. With 5000 pickups and 5, i = 0, 5, 10 and so on give 1000
        // coins and 4000 Exp.
        const char* kind = i % coinEvery == 0 ? "Coin" : "Exp";
        if (!Place(engine, kind, InRing(engine.Rng(), inner, outer))) {
            error = std::string("no template ") + kind;
            return false;
        }
    }
    return true;
}

bool ArmFully(Engine& engine) {
    auto* upgrades = Global::System<ExpUpgradeSystem>();
    if (!upgrades) return false;
    // Ends only because each Upgrade raises CurrentLevel toward MaxLevel.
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

void Run(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 rounds to the nearest index: ten values at 0.5 give 4.5 + 0.5 = 5, the sixth
    // smallest.
    auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace Brackenholt::GameBench
