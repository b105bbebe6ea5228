/*
 * Plays a recorded run back and checks that it came out the same. Load fills mRecording, which
 * everything after it reads, so it must succeed first. ReplayOptions then turns the recording into
 * run options, and Begin puts its store contents and input events in place. During the run
 * NextDeltaTime hands out the recorded frame times while OnCommit gathers the store writes in
 * mWrites. Compare finally sets those writes, the frame count and the caller's checks against the
 * recording.
 */
#include "platform/app/RunReplayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace Brackenholt {

bool RunReplayer::Load(const std::string& path, std::string& error) {
    mPath = path;
    if (!RunRecording::ReadFile(path, mRecording, error)) {
        // The new text is built in full before it is assigned, so the reason ReadFile left in
        // `error` survives at its end.
        error = fmt::format("cannot replay {}: {}", path, error);
        return false;
    }
    if (mRecording.Version != BRACKENHOLT_VERSION) {
        error = fmt::format("cannot replay {}: it was recorded by version {} of the game and this is version {}; "
                            "only the version that made a recording can replay it",
                            path, mRecording.Version, BRACKENHOLT_VERSION);
        return false;
    }
    return true;
}

bool RunReplayer::ReplayOptions(const CommandLineOptions& given, CommandLineOptions& out, std::string& error) const {
    // Options that have no unset state are compared with their defaults, so one given with its
    // default value counts as not given.
    const CommandLineOptions plain;
    // Each option that would change the run, with its name for the message.
    const std::pair<bool, const char*> changed[] = {
        {given.Frames.has_value(), "--frames"},       {given.Seed.has_value(), "--seed"},
        {given.FixedDeltaTime != plain.FixedDeltaTime, "--fixed-dt"}, {!given.Scene.empty(), "--scene"},
        {!given.DataDir.empty(), "--data-dir"},       {given.Autoplay, "--autoplay"},
        {given.Runs.has_value(), "--runs"},           {given.Difficulty.has_value(), "--difficulty"},
        {given.AutoplayShop, "--autoplay-shop"},      {!given.RecordFile.empty(), "--record"},
        {given.AutoplayStyle != plain.AutoplayStyle, "--autoplay-style"},
        {given.WindowWidth.has_value(), "--window-size"},
    };
    // The first set option in table order is the one named, and `out` is still untouched when this
    // fails.
    for (const auto& [set, name] : changed)
        if (set) {
            error = fmt::format("option {} cannot be combined with --replay: the recording decides it", name);
            return false;
        }
    // The whole recorded set is copied first; the lines below then replace single entries, so they
    // must stay after it.
    out = mRecording.Options;
    out.Headless = true;  // the recording is the only input
    out.Seed = mRecording.Seed;
    // One frame for each recorded time: 300 times give 300 frames, just as many as NextDeltaTime
    // can serve.
    out.Frames = static_cast<std::int64_t>(mRecording.FrameTimes.size());
    out.Autoplay = false;  // its presses are among the recorded events
    out.AutoplayShop = false;
    out.DataDir.clear();
    // These four come from the replay's command line even when empty, so the recorded run's own
    // output files are not written again. The content folder below differs: the recorded one stays
    // unless another is given.
    out.ReplayFile = given.ReplayFile;
    out.ReportFile = given.ReportFile;
    out.Screenshots = given.Screenshots;
    out.EventScreenshots = given.EventScreenshots;
    if (!given.ContentDir.empty()) out.ContentDir = given.ContentDir;
    return true;
}

void RunReplayer::Begin(Engine& engine, KeyValueStore& store, ScriptedInput& script) {
    // Kept as a bare pointer for OnCommit, so the engine must outlive the last commit.
    mEngine = &engine;
    // Emptied first, because a key the recording lacks would otherwise survive the restore and
    // could change the run.
    for (const KeyValueStore::Entry& e : store.SnapshotAll()) store.DeleteKey(e.Key);
    for (const KeyValueStore::Entry& e : mRecording.StoreAtStart) store.SetFromText(e.Key, e.Type, e.Text);
    // Frames count from 0, so with 100 frame times an event at frame 99 is queued and one at frame
    // 100, which has no frame to run in, is dropped.
    for (const RunRecording::Event& e : mRecording.Events)
        if (e.Frame < mRecording.FrameTimes.size()) script.At(e.Frame, e.Input);
}

bool RunReplayer::NextDeltaTime(float& dt) {
    // At the end `dt` keeps its old value. The position is never rewound, so one replayer serves
    // one replay.
    if (mNextFrame >= mRecording.FrameTimes.size()) return false;
    dt = mRecording.FrameTimes[mNextFrame++];
    return true;
}

void RunReplayer::OnCommit(const std::string& key, KeyValueStore::ValueType type, const std::string& text) {
    // Stamped with the engine's frame count, or 0 for a commit that comes before Begin has set the
    // engine.
    mWrites.push_back(RunRecording::Write{mEngine ? mEngine->FramesRun() : 0, key, type, text});
}

std::string RunReplayer::Compare(const std::vector<RunRecording::Check>& checks, std::uint64_t framesRun) const {
    const RunRecording& r = mRecording;
    if (framesRun != r.FrameTimes.size())
        return fmt::format("the replay ran {} frames, the recording {}", framesRun, r.FrameTimes.size());
    // A store that could not save reported fewer commits than the replay's store makes.
    const bool allWrites = r.StoreCommits && r.WritesComplete && r.Ended;
    // Only the writes both sides have are compared one by one. With 5 recorded and 4 replayed, the
    // first 4 are compared here and the fifth is reported below as missing.
    const std::size_t compared = r.StoreCommits ? std::min(r.Writes.size(), mWrites.size()) : 0;
    for (std::size_t i = 0; i < compared; ++i)
        if (!(r.Writes[i] == mWrites[i]))
            return fmt::format("save write {} differs: recorded {}, replayed {}", i + 1,
                               RunRecording::Describe(r.Writes[i]), RunRecording::Describe(mWrites[i]));
    // Missing writes count even when the recording is incomplete, since those it does hold were
    // made; extra ones count only when it is known to hold them all.
    if (r.StoreCommits && mWrites.size() < r.Writes.size())
        return fmt::format("the replay made {} save writes, the recording {}; the first missing: {}", mWrites.size(),
                           r.Writes.size(), RunRecording::Describe(r.Writes[mWrites.size()]));
    if (allWrites && mWrites.size() > r.Writes.size())
        return fmt::format("the replay made {} save writes, the recording {}; the first extra: {}", mWrites.size(),
                           r.Writes.size(), RunRecording::Describe(mWrites[r.Writes.size()]));
    // A recording without an end is judged by its frames and writes alone.
    if (!r.Ended) return {};
    for (const RunRecording::Check& check : r.Checks) {
        const std::string& name = check.first;
        const std::string& recorded = check.second;
        // The search goes from the recorded checks to the replay's, so a check that only the
        // replay has is ignored.
        auto it = std::find_if(checks.begin(), checks.end(), [&name](const auto& c) { return c.first == name; });
        if (it == checks.end()) return fmt::format("the replay has no \"{}\" to compare", name);
        RunRecording probe;
        probe.Checks = {*it};
        // Compared in the file's own form, so number formatting cannot differ.
        std::string replayed = probe.EndLine(0);
        probe.Checks = {{name, recorded}};
        if (replayed != probe.EndLine(0))
            return fmt::format("\"{}\" differs: recorded {}, replayed {}", name, recorded, it->second);
    }
    return {};
}

}  // namespace Brackenholt
