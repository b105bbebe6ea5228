// The executable: command line, backends, first scene, main loop, report.
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "flow/AutoPlayer.h"
#include "flow/GameBootstrap.h"
#include "flow/RunTracker.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Platform.h"
#include "platform/app/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/DataDirectory.h"

namespace Brackenholt {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBadContent = 3;

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

// The backends: a window, sound and the save file, or their headless twins.
bool InstallBackends(Engine& engine, const CommandLineOptions& options, PlatformServices& services, int& exitCode) {
    PlatformOptions platform;
    platform.Headless = options.Headless;
    platform.OffscreenPixels = !options.Screenshots.empty();
    platform.DataDir = options.DataDir.empty() ? DataDirectory() : options.DataDir;
    std::string error;
    bool badContent = false;
    if (!InstallPlatform(engine, platform, services, error, badContent)) {
        std::fprintf(stderr, "brackenholt: %s\n", error.c_str());
        exitCode = badContent ? kExitBadContent : kExitFailure;
        return false;
    }
    for (const ScreenshotRequest& shot : options.Screenshots)
        services.Render->RequestScreenshot(static_cast<std::uint64_t>(shot.Frame), shot.File);
    return true;
}

// The scene to start in: --scene, else "GameStart"; an empty one while no scene exists at all.
bool ChooseFirstScene(World& world, const CommandLineOptions& options, std::string& scene, int& exitCode) {
    const char* kEmpty = "Empty";
    if (!options.Scene.empty()) {
        scene = options.Scene;
        if (world.HasScene(scene)) return true;
        std::fprintf(stderr, "brackenholt: there is no scene named \"%s\"\n", scene.c_str());
        exitCode = kExitUsage;
        return false;
    }
    scene = "GameStart";
    if (world.HasScene(scene)) return true;
    if (world.SceneCount() > 0) {
        std::fprintf(stderr, "brackenholt: the content has no scene named \"GameStart\"\n");
        exitCode = kExitBadContent;
        return false;
    }
    scene = kEmpty;
    world.RegisterScene(scene, [](World&) {});
    return true;
}

void RunFrames(Engine& engine, const CommandLineOptions& options, RunReport& report) {
    MainLoopSettings loop;
    loop.Headless = options.Headless;
    loop.FixedDeltaTime = options.FixedDeltaTime;
    auto stop = [&] { return options.Frames && engine.FramesRun() >= static_cast<std::uint64_t>(*options.Frames); };
    RunMainLoop(engine, loop, stop, [&](double ms) { report.AddFrameTime(ms); });
}

int Run(const CommandLineOptions& options) {
    std::uint64_t seed = options.Seed ? *options.Seed : FreshSeed();
    Engine engine(seed);
    engine.SetContentDir(options.ContentDir.empty() ? ExecutableDir() + "/content" : options.ContentDir);
    PlatformServices services;
    int exitCode = 0;
    if (!InstallBackends(engine, options, services, exitCode)) return exitCode;
    if (std::string error = InstallGame(engine, options.Difficulty); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitBadContent;
    }

    if (options.Autoplay) {
        AutoPlayer::Settings play;
        play.Shop = options.AutoplayShop;
        play.Seed = seed;
        engine.AddServiceAfter<Input>(std::make_unique<AutoPlayer>(engine, play));
    }

    std::string scene;
    if (!ChooseFirstScene(engine.GetWorld(), options, scene, exitCode)) return exitCode;
    engine.Boot(scene);

    RunReport report;
    report.AddSection("seed", [seed] { return std::to_string(seed); });
    report.AddSection("draw", [&services] {
        const FrameStats& last = services.Render->LastFrame();
        return fmt::format("{{\"draw_calls\": {}, \"sprites\": {}}}", last.DrawCalls, last.SpritesDrawn);
    });
    RunTracker* runs = engine.Service<RunTracker>();
    report.AddSection("game", [runs] { return runs->GameJson(); });
    report.AddSection("runs", [runs] { return runs->RunsJson(); });
    if (options.Runs)
        runs->OnRunEnded = [&engine, limit = *options.Runs](int ended) {
            if (ended >= limit) engine.RequestQuit();
        };
    RunFrames(engine, options, report);
    if (!services.Render->ScreenshotError().empty())
        std::fprintf(stderr, "brackenholt: %s\n", services.Render->ScreenshotError().c_str());

    if (!options.ReportFile.empty()) {
        report.SetObjectCount(engine.GetWorld().ObjectCount());
        std::string error;
        if (!report.WriteFile(options.ReportFile, error)) {
            std::fprintf(stderr, "brackenholt: cannot write the report to %s: %s\n", options.ReportFile.c_str(),
                         error.c_str());
            return kExitFailure;
        }
    }
    return 0;
}

}  // namespace
}  // namespace Brackenholt

int main(int argc, char** argv) {
    Brackenholt::CommandLineResult parsed = Brackenholt::CommandLine::Parse(argc, argv);
    if (!parsed.Run) {
        std::fputs(parsed.Stdout.c_str(), stdout);
        std::fputs(parsed.Stderr.c_str(), stderr);
        return parsed.ExitCode;
    }
    return Brackenholt::Run(parsed.Options);
}
