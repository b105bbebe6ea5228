/*
 * Draws one line of text in the engine's GUI pass, counting its frames from the first draw rather
 * than from construction.
 */
#include "platform/app/ScreenNotice.h"

#include "platform/core/Engine.h"
#include "platform/debug/DebugGui.h"

namespace Brackenholt {

ScreenNotice::ScreenNotice(Engine& engine, std::string text) : mEngine(engine), mText(std::move(text)) {
    mGui = engine.Scheduler().OnGui().Subscribe([this] { Draw(); });
}

// The callback holds `this`, so it must not outlive the notice.
ScreenNotice::~ScreenNotice() { mGui.Cancel(); }

bool ScreenNotice::Showing() const {
    // First drawn at frame 40, it shows through frame 639.
    return !mStarted || mEngine.GetTime().FrameCount() < mFirstFrame + kShownFrames;
}

void ScreenNotice::Draw() {
    if (!mStarted) {
        mStarted = true;
        mFirstFrame = mEngine.GetTime().FrameCount();
    }
    if (!Showing()) return;
    DebugGui::PushDesignScale(1920, 1080);
    DebugGui::Label(mText);
    DebugGui::PopScale();
}

}  // namespace Brackenholt
