/*
 * Forwards to the channel that handle copies share; Stop empties only the handle it is called on.
 */
#include "platform/audio/SoundPlayer.h"

namespace Brackenholt {

void SoundHandle::Stop() {
    if (!mChannel) return;
    mChannel->Stop();
    mChannel.reset();
}

bool SoundHandle::IsPlaying() const { return mChannel && mChannel->IsPlaying(); }

}  // namespace Brackenholt
