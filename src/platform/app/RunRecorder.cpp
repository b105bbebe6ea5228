/*
 * Streams a run to a file as it happens: Open, then Begin, then frames, events and commits, then
 * End. Events and writes go into the stream at once while equal time steps are held back and
 * counted, so a frames line may follow events that took place during it; the events and writes
 * carry their own frame number.
 */
#include "platform/app/RunRecorder.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace Brackenholt {

namespace {
// Frame times are written as runs of equal steps, at least this often so that a crashed
// run's recording loses little.
constexpr std::size_t kFramesPerLine = 600;
}  // namespace

bool RunRecorder::Open(const std::string& path, std::string& error) {
    mOut.open(path, std::ios::binary | std::ios::trunc);
    if (!mOut) error = "cannot write the recording to " + path;
    return static_cast<bool>(mOut);
}

void RunRecorder::Begin(Engine& engine, Input& input, RunRecording header) {
    mEngine = &engine;
    mOut << header.HeaderLine();
    mOut.flush();
    mEvents = input.OnEvent().Subscribe([this](const InputEvent& e) {
        mOut << RunRecording::EventLine(RunRecording::Event{mEngine->GetTime().FrameCount(), e});
    });
}

void RunRecorder::OnCommit(const std::string& key, KeyValueStore::ValueType type, const std::string& text) {
    // The engine pointer is set only between Begin and End, so commits outside that span are
    // dropped.
    if (!mEngine) return;
    mOut << RunRecording::WriteLine(RunRecording::Write{mEngine->FramesRun(), key, type, text});
}

void RunRecorder::BeginFrame(Engine& engine) {
    float dt = engine.GetTime().UnscaledDeltaTime();
    // Steps are compared exactly. 1500 equal frames give lines of 600, 600 and 300, the last one
    // written by End.
    if (mRunFrames > 0 && (dt != mRunDelta || mRunFrames >= kFramesPerLine)) FlushFrames();
    mRunDelta = dt;
    ++mRunFrames;
    ++mFrames;
}

void RunRecorder::FlushFrames() {
    if (mRunFrames == 0) return;
    mOut << RunRecording::FramesLine(mRunDelta, mRunFrames);
    // Also pushes out the event and write lines buffered since the last flush.
    mOut.flush();
    mRunFrames = 0;
}

bool RunRecorder::End(bool writesComplete, std::vector<RunRecording::Check> checks) {
    // The held frames must go first: a reader compares the end line's count with the frames listed
    // before it.
    FlushFrames();
    mEvents = ScopedSubscription();
    mEnd.WritesComplete = writesComplete;
    mEnd.Checks = std::move(checks);
    mOut << mEnd.EndLine(mFrames);
    mOut.flush();
    mEngine = nullptr;
    return static_cast<bool>(mOut);
}

}  // namespace Brackenholt
