#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

class CommitJournal;
class Engine;
class RunFingerprint;
class RunRecorder;
class RunReplayer;
struct PlatformServices;

/// What the executable captures of a run beyond its report: a recording (`--record`), the
/// check of a replay (`--replay`), and the test modes read from the environment once at
/// start: the commit journal (BRACKENHOLT_COMMIT_JOURNAL=FILE) and a status line per ended
/// run (BRACKENHOLT_STATUS_LOG=FILE: run count, frame, resident memory, open files); the two
/// test modes exist only in a build with BRACKENHOLT_TEST_HOOKS.
class RunCapture {
public:
    static constexpr const char* kStatusVariable = "BRACKENHOLT_STATUS_LOG";

    RunCapture();
    ~RunCapture();
    RunCapture(const RunCapture&) = delete;
    RunCapture& operator=(const RunCapture&) = delete;

    /// Before anything else: opens the recording or reads the replay, whose options then
    /// replace `options`. False with the exit code (and a line said) when the run cannot start.
    bool Prepare(CommandLineOptions& options, int& exitCode);
    /// After the backends and before the game: the run's fingerprint, the recording's header
    /// with the store's contents, or the store and input set from the replay.
    void Attach(Engine& engine, const PlatformServices& services, std::uint64_t seed);
    /// The observer of the store's commits; chain it with any other.
    KeyValueStore::CommitObserver CommitObserver();

    bool Replaying() const { return mReplayer != nullptr; }
    /// For a replay: the recorded time of the next frame; false when there are no more frames.
    bool NextReplayDeltaTime(float& dt);
    /// A JSON text the run ends with, recorded and compared on replay, and hashed.
    void AddCheck(std::string name, std::function<std::string()> writer);
    /// The hash of the run so far (RunFingerprint); empty before Attach.
    std::string RunHash() const;
    void RunEnded(int runsEnded);
    /// After the last frame: ends the recording, or compares the replay with it. Returns the
    /// exit code: 1 (with one line said) when a replay came out different or a recording
    /// could not be written, else 0.
    int Finish();

private:
    std::vector<std::pair<std::string, std::string>> EvaluateChecks() const;
    bool WritesComplete() const;

    CommandLineOptions mOptions;
    Engine* mEngine = nullptr;
    const PlatformServices* mServices = nullptr;
    RunFingerprint* mFingerprint = nullptr;  // owned by the engine, as a service
    RunRecorder* mRecorder = nullptr;        // owned by the engine, as a service
    std::unique_ptr<RunRecorder> mPendingRecorder;
    std::unique_ptr<RunReplayer> mReplayer;
    std::unique_ptr<CommitJournal> mJournal;
    int mStatusFd = -1;
    std::vector<std::pair<std::string, std::function<std::string()>>> mChecks;
};

}  // namespace Brackenholt
