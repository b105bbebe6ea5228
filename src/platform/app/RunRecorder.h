#pragma once
// Private to the engine layer: game code records and replays through RunCapture.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/app/RunRecorder.h is private to the engine layer (src/platform)"
#endif
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/RunRecording.h"
#include "platform/core/EngineService.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

class Input;

/// Writes a recording while the run goes (`--record FILE`): the header when the run
/// starts, each frame's time step, each input event as Input applies it (polled or made by
/// the built-in player) and each committed store write, and the end line with the checks.
/// What was written survives a crash up to the last few hundred frames.
class RunRecorder : public EngineService {
public:
    /// Opens the file for writing; false with the reason.
    bool Open(const std::string& path, std::string& error);
    /// Writes the header (the store's contents now) and starts listening to input.
    void Begin(Engine& engine, Input& input, RunRecording header);
    /// A write the store committed.
    void OnCommit(const std::string& key, KeyValueStore::ValueType type, const std::string& text);
    void BeginFrame(Engine& engine) override;
    /// Writes the end line; false when the file could not take everything.
    bool End(bool writesComplete, std::vector<RunRecording::Check> checks);

private:
    void FlushFrames();

    std::ofstream mOut;
    Engine* mEngine = nullptr;
    ScopedSubscription mEvents;
    RunRecording mEnd;  // only the end line's fields are used
    float mRunDelta = 0;
    std::size_t mRunFrames = 0;
    std::size_t mFrames = 0;
};

}  // namespace Brackenholt
