/*
 * Builds and tears down the engine that the frame benchmarks measure. MakeRunScene resets the
 * global state, installs platform and game on a headless engine, boots "Game" and hands ownership
 * to the caller; Run then steps it by a fixed frame time. The Global values outlive any one
 * engine, so Finish belongs at the end of each benchmark.
 */
#include "GameBenchFixture.h"

#include <algorithm>
#include <cstdlib>

#include "flow/GameBootstrap.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/Platform.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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
    for (GameObject* root : engine->GetWorld().Roots())
        if (root->Name() == "GameUIController") root->Destroy();
    // Has to follow Boot, so that the fresh run's values replace those the scene booted with.
    if (options.ResetRun) Global::ResetData();
    CrowdScene::HoldCrowd(*engine);
    return engine;
}

void Finish(std::unique_ptr<Engine>& engine) {
    engine.reset();
    Global::ResetForTests();
}

void Run(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest index: five values at 0.95 give 0.95 * 4 + 0.5 = 4.3, so index 4, the
    // largest.
    auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace Brackenholt::GameBench
