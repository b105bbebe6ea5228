/*
 * Decides whether a name may sound, by the set of names the current window holds.
 */
#include "platform/audio/RepeatWindow.h"

namespace Brackenholt {

bool RepeatWindow::Admit(const std::string& name, std::uint64_t frame) {
    // With 10 frames begun at 100, frame 110 is still inside and 111 begins anew.
    if (!mOpen || frame - mBegan > static_cast<std::uint64_t>(mWindowFrames)) {
        mOpen = true;
        mBegan = frame;
        mNames.clear();
        mNames.insert(name);
        return true;
    }
    return mNames.insert(name).second;
}

}  // namespace Brackenholt
