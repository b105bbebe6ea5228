// The executable: command line, backends, first scene, main loop, report.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "platform/app/CommandLine.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/RunReport.h"
#include "platform/core/Engine.h"

namespace Brackenholt {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBadContent = 3;

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

// ---- Backends ---------------------------------------------------------------------------
// The window, sound, store and physics services are added to the engine here. Headless runs
// will get the null twins (no window, a sound recorder, an in-memory or file store).
// Returns false, having said why, when the run cannot go on.
bool InstallBackends(Engine& /*engine*/, const CommandLineOptions& options) {
    if (!options.Headless) {
        std::fprintf(stderr, "brackenholt: this build has no window yet; run it with --headless\n");
        return false;
    }
    return true;
}
// ------------------------------------------------------------------------------------------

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

void RunHeadless(Engine& engine, const CommandLineOptions& options, RunReport& report) {
    using Clock = std::chrono::steady_clock;
    while (!engine.QuitRequested()) {
        if (options.Frames && engine.FramesRun() >= static_cast<std::uint64_t>(*options.Frames)) break;
        Clock::time_point begin = Clock::now();
        engine.RunFrame(options.FixedDeltaTime);
        report.AddFrameTime(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
}

int Run(const CommandLineOptions& options) {
    std::uint64_t seed = options.Seed ? *options.Seed : FreshSeed();
    Engine engine(seed);
    engine.SetContentDir(options.ContentDir.empty() ? ExecutableDir() + "/content" : options.ContentDir);
    if (!InstallBackends(engine, options)) return kExitFailure;

    std::string scene;
    int exitCode = 0;
    if (!ChooseFirstScene(engine.GetWorld(), options, scene, exitCode)) return exitCode;
    engine.Boot(scene);

    RunReport report;
    report.AddSection("seed", [seed] { return std::to_string(seed); });
    RunHeadless(engine, options, report);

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
