/*
 * Ties the recording, replay, commit journal and status log of a run to one engine. Prepare comes
 * first, since it settles the options and opens the files; Attach then connects everything to the
 * engine and its services. From there the commit observer passes each write to whichever parts
 * exist, and Finish ends the recording or judges the replay. Named checks are text writers used
 * both by the fingerprint and at the end. The engine owns the fingerprint and the attached
 * recorder, so Finish must run while it is alive.
 */
#include "platform/app/RunCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/core.h>

#include "platform/app/CommitJournal.h"
#include "platform/app/Platform.h"
#include "platform/app/RunFingerprint.h"
#include "platform/app/RunRecorder.h"
#include "platform/app/RunReplayer.h"
#include "platform/core/Engine.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/store/SqliteStore.h"

namespace Brackenholt {

namespace {
#ifdef BRACKENHOLT_TEST_HOOKS
constexpr bool kTestHooks = true;
#else
constexpr bool kTestHooks = false;  // the soak's status log is no part of a shipped game
#endif
}  // namespace

namespace {

void Say(const std::string& line) { fmt::print(stderr, "brackenholt: {}\n", line); }

// The process's resident memory in kB, from /proc (0 where there is none).
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    // The number starts after the six characters of the label; strtol skips the blanks before it
    // and stops at the unit.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

long OpenFiles() {
    std::error_code ec;
    long count = 0;
    // The error code overloads keep a system without this folder from throwing; the count is then
    // 0. The iterator's own open folder is among the entries counted.
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) ++count;
    return count;
}

}  // namespace

RunCapture::RunCapture() = default;

RunCapture::~RunCapture() {
    if (mStatusFd >= 0) close(mStatusFd);
}

// Exit code 2 stands for options or a replay file that cannot be used, 1 for a recording that
// cannot be opened.
bool RunCapture::Prepare(CommandLineOptions& options, int& exitCode) {
    if (!options.RecordFile.empty() && !options.ReplayFile.empty()) {
        Say("--record and --replay cannot be combined");
        exitCode = 2;
        return false;
    }
    std::string error;
    if (!options.ReplayFile.empty()) {
        auto replayer = std::make_unique<RunReplayer>();
        CommandLineOptions replay;
        // The options are built in a separate object, so a failed load leaves the caller's
        // untouched.
        if (!replayer->Load(options.ReplayFile, error) || !replayer->ReplayOptions(options, replay, error)) {
            Say(error);
            exitCode = 2;
            return false;
        }
        options = replay;
        mReplayer = std::move(replayer);
    }
    if (!options.RecordFile.empty()) {
        // The recorder waits here until Attach, but its file is opened now, so a bad path ends the
        // run before it starts.
        mPendingRecorder = std::make_unique<RunRecorder>();
        if (!mPendingRecorder->Open(options.RecordFile, error)) {
            Say(error);
            exitCode = 1;
            return false;
        }
    }
    mJournal = CommitJournal::FromEnvironment();
    if (const char* status = kTestHooks ? std::getenv(kStatusVariable) : nullptr; status && *status) {
        mStatusFd = open(status, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        // A status log that cannot be opened is only reported; the run goes on without it.
        if (mStatusFd < 0) Say(fmt::format("cannot open the status log {}", status));
    }
    // Copied last, so that a replay keeps the options taken from its recording and not those first
    // given.
    mOptions = options;
    return true;
}

void RunCapture::Attach(Engine& engine, const PlatformServices& services, std::uint64_t seed) {
    mEngine = &engine;
    // Only the address is kept, so the caller's PlatformServices must outlive the use of this
    // object.
    mServices = &services;
    mFingerprint = engine.AddService(std::make_unique<RunFingerprint>(engine, seed));
    // Checks added before Attach are handed over here; AddCheck passes later ones on itself.
    for (const auto& [name, writer] : mChecks) mFingerprint->AddSection(name, writer);
    // The lambda holds a plain pointer to the journal, which therefore has to live as long as the
    // store can report batches.
    if (mJournal && services.Store)
        services.Store->SetBatchObserver([journal = mJournal.get()](KeyValueStore::BatchStage stage,
                                                                   const std::vector<KeyValueStore::Entry>& writes) {
            journal->OnBatch(stage, writes);
        });
    if (mReplayer && services.Store && services.Script) mReplayer->Begin(engine, *services.Store, *services.Script);
    if (mPendingRecorder && services.Store && services.InputService) {
        RunRecording header;
        header.Version = BRACKENHOLT_VERSION;
        header.Seed = seed;
        header.Options = mOptions;
        // The store's contents are taken before the recorder begins, so the header describes the
        // state the run started from.
        header.StoreAtStart = services.Store->SnapshotAll();
        auto* file = dynamic_cast<SqliteStore*>(services.Store);
        // A store that is not an SqliteStore counts as committing; an SqliteStore does so only
        // when it is persistent.
        header.StoreCommits = !file || file->IsPersistent();
        // Ownership moves to the engine, and mRecorder stays as a plain pointer for the commit
        // observer and Finish.
        mRecorder = engine.AddService(std::move(mPendingRecorder));
        mRecorder->Begin(engine, *services.InputService, std::move(header));
    }
}

KeyValueStore::CommitObserver RunCapture::CommitObserver() {
    // The members are looked up at each call, so the observer may be made before Attach and picks
    // up the parts that appear later. It captures this object, which must outlive it.
    return [this](const std::string& key, KeyValueStore::ValueType type, const std::string& text) {
        if (mFingerprint) mFingerprint->OnCommit(key, type, text);
        if (mJournal) mJournal->Write(key, type, text);
        if (mRecorder) mRecorder->OnCommit(key, type, text);
        if (mReplayer) mReplayer->OnCommit(key, type, text);
    };
}

bool RunCapture::NextReplayDeltaTime(float& dt) { return mReplayer && mReplayer->NextDeltaTime(dt); }

void RunCapture::AddCheck(std::string name, std::function<std::string()> writer) {
    // The fingerprint gets a copy first, because the next line moves the writer away.
    if (mFingerprint) mFingerprint->AddSection(name, writer);
    mChecks.emplace_back(std::move(name), std::move(writer));
}

std::string RunCapture::RunHash() const { return mFingerprint ? mFingerprint->Hash() : std::string(); }

// Does nothing without an open status log or before Attach. Services that are absent count as 0 in
// the line.
void RunCapture::RunEnded(int runsEnded) {
    if (mStatusFd < 0 || !mEngine) return;
    const int textures = mServices && mServices->Render ? mServices->Render->Backend().LiveTextures() : 0;
    const int channels = mServices && mServices->Sound ? mServices->Sound->LoopingChannels() : 0;
    std::string line = fmt::format(
        "{{\"runs\": {}, \"frame\": {}, \"rss_kb\": {}, \"open_files\": {}, \"textures\": {}, \"looping_channels\": {}}}\n",
        runsEnded, mEngine->FramesRun(), ResidentKilobytes(), OpenFiles(), textures, channels);
    // The whole line goes out in one call, straight to the descriptor, so nothing waits in a
    // buffer if the process dies.
    ssize_t ignored = write(mStatusFd, line.data(), line.size());
    (void)ignored;
}

// Each call runs the writers anew, in the order they were added, so whatever they read must still
// exist when Finish asks.
std::vector<std::pair<std::string, std::string>> RunCapture::EvaluateChecks() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, writer] : mChecks) out.emplace_back(name, writer());
    return out;
}

bool RunCapture::WritesComplete() const {
    // The cast gives null for a missing store or another kind, and both count as complete; only an
    // SqliteStore can report a failed write.
    auto* file = mServices ? dynamic_cast<SqliteStore*>(mServices->Store) : nullptr;
    return !file || !file->HasWriteFailed();
}

int RunCapture::Finish() {
    // A run that never reached Attach has nothing to end or compare.
    if (!mEngine) return 0;
    // End is told whether the store's writes succeeded and gets the final check texts. If it
    // fails, Finish returns before any replay is compared.
    if (mRecorder && !mRecorder->End(WritesComplete(), EvaluateChecks())) {
        Say(fmt::format("could not write the whole recording to {}", mOptions.RecordFile));
        return 1;
    }
    if (mReplayer) {
        // An empty text means that the replay matched; otherwise it names the difference, and the
        // exit code becomes 1.
        std::string difference = mReplayer->Compare(EvaluateChecks(), mEngine->FramesRun());
        if (!difference.empty()) {
            Say(fmt::format("the replay of {} differs from its recording: {}", mOptions.ReplayFile, difference));
            return 1;
        }
    }
    return 0;
}

}  // namespace Brackenholt
