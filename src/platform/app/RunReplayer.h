#pragma once
// Private to the engine layer: game code records and replays through RunCapture.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/app/RunReplayer.h is private to the engine layer (src/platform)"
#endif
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/RunRecording.h"

namespace Brackenholt {

class Engine;
class ScriptedInput;

/// Plays a recording back (`--replay FILE`): the recorded options and seed, a store set to
/// the recorded contents, the recorded input events as the only input and the recorded frame
/// times; then says whether the run came out the same (the same store writes, the same checks).
class RunReplayer {
public:
    /// Reads the file; false with one line in `error` when it is unreadable or was made by
    /// another version of the game.
    bool Load(const std::string& path, std::string& error);
    const RunRecording& Recording() const { return mRecording; }

    /// The options to run the replay with: the recorded run's, with the replay's own output
    /// options (report, screenshots, content folder). False with `error` when `given` asks
    /// for anything else, which would make it another run.
    bool ReplayOptions(const CommandLineOptions& given, CommandLineOptions& out, std::string& error) const;

    /// Sets the store to the recorded contents and queues every recorded event.
    void Begin(Engine& engine, KeyValueStore& store, ScriptedInput& script);
    /// The next recorded frame time; false when the recording has no more frames.
    bool NextDeltaTime(float& dt);
    void OnCommit(const std::string& key, KeyValueStore::ValueType type, const std::string& text);

    /// Empty when the replay matched its recording; else the first difference, in one line.
    std::string Compare(const std::vector<RunRecording::Check>& checks, std::uint64_t framesRun) const;

private:
    RunRecording mRecording;
    std::string mPath;
    Engine* mEngine = nullptr;
    std::size_t mNextFrame = 0;
    std::vector<RunRecording::Write> mWrites;
};

}  // namespace Brackenholt
