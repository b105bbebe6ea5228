// The executable: command line, backends, first scene, main loop, report.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <random>
#include <string>

#include "devtools/AutoPlayer.h"
#include "devtools/CrowdScene.h"
#include "devtools/RunTracker.h"
#include "devtools/ScreenshotEvents.h"
#include "flow/GameBootstrap.h"
#include "platform/app/CatchUpLimit.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ContentLocation.h"
#include "platform/app/ExecutableDir.h"
#include "platform/app/FrameClock.h"
#include "platform/app/FramePacing.h"
#include "platform/app/FrameSplitLog.h"
#include "platform/app/Platform.h"
#include "platform/app/RestHint.h"
#include "platform/app/RunCapture.h"
#include "platform/app/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/DataDirectory.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/FrameLoop.h"
#include "platform/web/BrowserTestQuery.h"
#include "platform/web/SaveFolderSync.h"
#include "state/Global.h"
#include "state/RunKeeper.h"
#include "state/RunSnapshot.h"

namespace Brackenholt {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBadContent = 3;
// A headless run in the browser has no frame rate to keep: it runs this many frames in each
// of the page's animation frames, so that a long fixed-seed run ends in seconds.
constexpr int kHeadlessFramesPerHostFrame = 30;
// The crowd's frame times are kept from here on: the first seconds load and place it.
constexpr std::uint64_t kBenchWarmUpFrames = 120;

// Each draw gives an unsigned int, so two are joined: draws of 1 and 2 with the 1 on top make
// 0x0000000100000002. The cast comes before the shift, because shifting a 32-bit value by 32 is
// undefined.
std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

// The backends: a window, sound and the save file, or their headless twins.
bool InstallBackends(Engine& engine, const CommandLineOptions& options, PlatformServices& services, int& exitCode) {
    PlatformOptions platform;
    platform.Headless = options.Headless;
    platform.OffscreenPixels = !options.Screenshots.empty() || !options.EventScreenshots.empty();
    platform.DataDir = options.DataDir;
    platform.MemoryStore = !options.ReplayFile.empty();  // a replay's store is set from its recording
    // A window takes the page's size in the browser; a headless run has the same screen in
    // every build, since its size is part of the run (the camera's width, the UI's layout).
    WindowSize window{1280, 720};
    if (options.WindowWidth && options.WindowHeight) window = WindowSize{*options.WindowWidth, *options.WindowHeight};
    else if (!options.Headless) window = StartWindowSize(window);
    platform.Width = window.Width;
    platform.Height = window.Height;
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

// Everything a run owns. It lives on the heap and belongs to the frame loop, because in the
// browser the loop never returns and the stack it was started from is gone.
class Application {
public:
    // The order matters: Prepare may replace the options, so the seed and the data directory are
    // read from them afterwards. The resolved directory is written back so that the save folder
    // and the platform's store use the same one.
    explicit Application(CommandLineOptions options) : mOptions(std::move(options)) {
        mCapture.Prepare(mOptions, mExitCode);  // a replay brings its own options
        mSeed = mOptions.Seed ? *mOptions.Seed : FreshSeed();
        std::string dataDir = mOptions.DataDir.empty() ? DataDirectory() : mOptions.DataDir;
        mOptions.DataDir = dataDir;
        mSaves = std::make_unique<SaveFolderSync>(dataDir);
    }

    /// One call of the frame loop; false when the run is over.
    bool Step() {
        if (!mEngine) {
            if (mExitCode != 0) return false;
            if (!mSaves->Ready()) return true;  // the browser is still loading the save folder
            return Start();
        }
        const int frames = mOptions.Headless && kHostPacesFrames ? kHeadlessFramesPerHostFrame : 1;
        for (int i = 0; i < frames; ++i)
            if (!RunOneFrame()) return false;
        return true;
    }

    /// Ends the run with this exit code (a failure already said).
    void Fail(int exitCode) { mExitCode = exitCode; }

    /// After the loop: the report and the exit code.
    int Finish() {
        // A failed start can leave an engine with only some of its services, so nothing below may
        // touch them once an exit code is set.
        if (mExitCode != 0 || !mEngine) return mExitCode;
        const int captured = mCapture.Finish();
        if (!mServices.Render->ScreenshotError().empty())
            std::fprintf(stderr, "brackenholt: %s\n", mServices.Render->ScreenshotError().c_str());
        // A screenshot error is printed but does not change the exit code, which is the capture's
        // result unless the report cannot be written.
        if (mOptions.ReportFile.empty()) return captured;
        mReport.SetObjectCount(mEngine->GetWorld().ObjectCount());
        std::string error;
        if (!mReport.WriteFile(mOptions.ReportFile, error)) {
            std::fprintf(stderr, "brackenholt: cannot write the report to %s: %s\n", mOptions.ReportFile.c_str(),
                         error.c_str());
            return kExitFailure;
        }
        return captured;
    }

private:
    bool RunOneFrame() {
        if (mOptions.Frames && mEngine->FramesRun() >= static_cast<std::uint64_t>(*mOptions.Frames)) return false;
        // A replay runs exactly its recorded frames, which include any drawn after a quit.
        if (mEngine->QuitRequested() && !mCapture.Replaying() &&
            !(mEvents && mEvents->Owes(mEngine->GetTime().FrameCount())))
            return false;
        const bool realTime = !mOptions.Headless && !mCapture.Replaying();
        float dt = mOptions.Headless ? mOptions.FixedDeltaTime : mClock.NextDeltaTime(mOptions.FixedDeltaTime);
        if (realTime) dt = mCatchUp.FrameTime(dt);
        if (mCapture.Replaying() && !mCapture.NextReplayDeltaTime(dt)) return false;
        mClock.BeginFrame();
        mEngine->RunFrame(dt);
        if (mKillAtFrame && mEngine->FramesRun() >= mKillAtFrame) raise(SIGKILL);
        const double workMs = mClock.MillisecondsSinceBegin();
        if (realTime) mCatchUp.AfterFrame(mEngine->LastFrameSplit(), workMs);
        mReport.AddFrameTime(workMs);
        if (mOptions.BenchCrowd) {
            CrowdScene::DismissChoice(*mEngine);
            if (mEngine->FramesRun() == kBenchWarmUpFrames) mSplits.Clear();
        }
        mSplits.Add(mEngine->LastFrameSplit());
        Pace(dt);
        return true;
    }

    // A game standing still with nobody touching it runs a few frames a second.
    void Pace(float dt) {
        if (mOptions.Headless) return;
        const Input* input = mServices.InputService;
        const RestHint* rest = mEngine->Service<RestHint>();
        const bool still = mEngine->GetTime().TimeScale() == 0 || (rest && rest->AtRest());
        mPacing.AfterFrame(dt, still, input && input->EventsThisFrame() > 0);
        if (kHostPacesFrames) SetFrameLoopDivider(mPacing.AnimationFrameDivider());
        else mClock.WaitForFrameRate(mPacing.FrameRate(mEngine->GetTime().TargetFrameRate()));
    }

    bool Start() {
        mEngine = std::make_unique<Engine>(mSeed);
        Engine& engine = *mEngine;
        engine.SetContentDir(mOptions.ContentDir.empty() ? DefaultContentDir(ExecutableDir()) : mOptions.ContentDir);
        if (!InstallBackends(engine, mOptions, mServices, mExitCode)) return false;
        mCapture.Attach(engine, mServices, mSeed);
        mServices.Store->SetCommitObserver(mSaves->FlushingObserver(mCapture.CommitObserver()));
        if (std::string error = InstallGame(engine, mOptions.Difficulty); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            mExitCode = kExitBadContent;
            return false;
        }
        if (!mOptions.EventScreenshots.empty()) {
            mEvents = engine.AddService(std::make_unique<ScreenshotEvents>(engine));
            for (const EventScreenshotRequest& shot : mOptions.EventScreenshots)
                mEvents->Add(shot.Event, shot.Occurrence, shot.File);
        }
        if (mOptions.Autoplay) {
            AutoPlayer::Settings play;
            play.Shop = mOptions.AutoplayShop;
            if (mOptions.AutoplayStyle == "simple") play.PlayStyle = AutoPlayer::Settings::Style::Simple;
            if (mOptions.AutoplayStyle == "careful") play.PlayStyle = AutoPlayer::Settings::Style::Careful;
            play.Seed = mSeed;
            engine.AddService(std::make_unique<AutoPlayer>(engine, play));
        }
        if (mOptions.BenchCrowd && mOptions.Scene.empty()) mOptions.Scene = "Game";
        std::string scene;
        if (!ChooseFirstScene(engine.GetWorld(), mOptions, scene, mExitCode)) return false;
        AddReportSections();
        engine.Boot(scene);
        if (std::string error; mOptions.BenchCrowd && !CrowdScene::SetUpBenchCrowd(engine, error)) {
            std::fprintf(stderr, "brackenholt: cannot set up the crowd: %s\n", error.c_str());
            mExitCode = kExitBadContent;
            return false;
        }
        return true;
    }

    void AddReportSections() {
        std::uint64_t seed = mSeed;
        mReport.AddSection("seed", [seed] { return std::to_string(seed); });
        Renderer* renderer = mServices.Render;
        mReport.AddSection("draw", [renderer] {
            const FrameStats& last = renderer->LastFrame();
            return fmt::format("{{\"draw_calls\": {}, \"sprites\": {}}}", last.DrawCalls, last.SpritesDrawn);
        });
        RunTracker* runs = mEngine->Service<RunTracker>();
        runs->RecordFeel(!mOptions.ReportFile.empty());
        mReport.AddSection("game", [runs] { return runs->GameJson(); });
        mReport.AddSection("frame_split", [this] { return mSplits.SummaryJson(); });
        AddTestQuery(*mEngine, "frame-times", [this] { return mSplits.SummaryJson(); });
        mReport.AddSection("runs", [runs] { return runs->RunsJson(); });
        mReport.AddSection("feel", [runs] { return runs->Feel().Json(); });
        mCapture.AddCheck("game", [runs] { return runs->GameJson(); });
        AddTestQuery(*mEngine, "game", [runs] { return runs->GameJson(); });
        AddTestQuery(*mEngine, "hero", [] {
            return fmt::format("{{\"hp\": {}, \"max_hp\": {}}}", Global::HP.Value(), Global::MaxHP.Value());
        });
        mCapture.AddCheck("runs", [runs] { return runs->RunsJson(); });
        AddContinueHooks(*runs);
        // The hash of the game's state and store writes, the same in every build of this run.
        mReport.AddSection("run_hash", [this] { return fmt::format("\"{}\"", mCapture.RunHash()); });
        runs->OnRunEnded = [this, limit = mOptions.Runs](int ended) {
            mCapture.RunEnded(ended);
            if (limit && ended >= *limit) mEngine->RequestQuit();
        };
    }

    // The values of a continued run right after its restore go into the report; test builds
    // also write the values of each saved run to a file and can die by SIGKILL at a frame,
    // so that a test can kill a run and check the continued one against what was saved.
    void AddContinueHooks(RunTracker& runs) {
        RunSnapshot::OnRestored = [this, &runs] {
            nlohmann::json continued = nlohmann::json::parse(runs.GameJson(), nullptr, false);
            continued["restore_ms"] = RunSnapshot::LastRestoreMilliseconds();
            mContinued = continued.dump();
        };
        AddTestQuery(*mEngine, "continued", [this] { return mContinued.empty() ? std::string("null") : mContinued; });
        mReport.AddSection("continued", [this] { return mContinued.empty() ? std::string("null") : mContinued; });
#ifdef BRACKENHOLT_TEST_HOOKS
        if (const char* file = std::getenv("BRACKENHOLT_SAVED_RUN_REPORT"); file && *file)
            if (auto* keeper = mEngine->Service<RunKeeper>())
                keeper->OnSaved = [path = std::string(file), &runs] { WriteWhole(path, runs.GameJson()); };
        if (const char* frame = std::getenv("BRACKENHOLT_KILL_AT_FRAME"); frame && *frame)
            mKillAtFrame = std::strtoull(frame, nullptr, 10);
#endif
    }

#ifdef BRACKENHOLT_TEST_HOOKS
    // Written aside and renamed: a kill leaves the last whole file.
    static void WriteWhole(const std::string& path, const std::string& text) {
        std::string aside = path + ".tmp";
        if (std::FILE* f = std::fopen(aside.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
            std::rename(aside.c_str(), path.c_str());
        }
    }
#endif

    std::string mContinued;
    std::uint64_t mKillAtFrame = 0;
    CommandLineOptions mOptions;
    std::uint64_t mSeed = 0;
    RunCapture mCapture;  // before the engine, whose store calls it
    std::unique_ptr<SaveFolderSync> mSaves;
    std::unique_ptr<Engine> mEngine;
    PlatformServices mServices;
    ScreenshotEvents* mEvents = nullptr;  // owned by the engine
    RunReport mReport;
    FrameClock mClock;
    CatchUpLimit mCatchUp;
    FramePacing mPacing;
    FrameSplitLog mSplits;
    int mExitCode = 0;
};

// Whatever escapes ends the game with one line of ours, never the runtime's abort.
template <class Action>
bool Guarded(Action action, int& exitCode) {
    try {
        action();
        return true;
    } catch (const std::bad_alloc&) {
        std::fputs("brackenholt: ran out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brackenholt: stopped by an unexpected failure: %s\n", e.what());
    } catch (...) {
        std::fputs("brackenholt: stopped by an unexpected failure\n", stderr);
    }
    exitCode = kExitFailure;
    return false;
}

int Run(const CommandLineOptions& options) {
    int failed = 0;
    std::shared_ptr<Application> app;
    if (!Guarded([&] { app = std::make_shared<Application>(options); }, failed)) return failed;
    RunFrameLoop([app] {
        bool more = false;
        int code = 0;
        if (!Guarded([&] { more = app->Step(); }, code)) app->Fail(code);
        return more;
    });
    int exitCode = 0;
    if (!Guarded([&] { exitCode = app->Finish(); }, failed)) return failed;  // reached on the desktop only
    return exitCode;
}

}  // namespace
}  // namespace Brackenholt

int main(int argc, char** argv) {
    Brackenholt::CommandLineResult parsed;
    int failed = 0;
    if (!Brackenholt::Guarded([&] { parsed = Brackenholt::CommandLine::Parse(argc, argv); }, failed)) return failed;
    if (!parsed.Run) {
        std::fputs(parsed.Stdout.c_str(), stdout);
        std::fputs(parsed.Stderr.c_str(), stderr);
        return parsed.ExitCode;
    }
    return Brackenholt::Run(parsed.Options);
}
