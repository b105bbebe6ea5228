#include "platform/audio/RecordingAudio.h"

#include "platform/core/Assert.h"
#include "platform/core/Time.h"

namespace Brackenholt {

int RecordingAudio::LoadClip(const std::string& name, const std::string& /*path*/) {
    mClipNames.push_back(name);
    return static_cast<int>(mClipNames.size()) - 1;
}

void RecordingAudio::PlayOnce(int clip) { Record(ClipName(clip), false, SoundRecord::Kind::Played); }

int RecordingAudio::PlayLooped(int clip) {
    const int channel = static_cast<int>(mChannelNames.size());
    mChannelNames.push_back(ClipName(clip));
    mActive.insert(channel);
    Record(mChannelNames.back(), true, SoundRecord::Kind::Played);
    return channel;
}

void RecordingAudio::StopChannel(int channel) {
    if (mActive.erase(channel) == 0) return;
    Record(mChannelNames[static_cast<std::size_t>(channel)], true, SoundRecord::Kind::Stopped);
}

void RecordingAudio::NoteRefused(const std::string& name, bool looped) {
    Record(name, looped, SoundRecord::Kind::Refused);
}

std::vector<std::string> RecordingAudio::PlayedNames() const {
    std::vector<std::string> names;
    for (const SoundRecord& r : mRecords)
        if (r.What == SoundRecord::Kind::Played) names.push_back(r.Name);
    return names;
}

void RecordingAudio::Record(const std::string& name, bool looped, SoundRecord::Kind what) {
    mRecords.push_back(SoundRecord{mTime.FrameCount(), name, looped, what});
}

const std::string& RecordingAudio::ClipName(int clip) const {
    BH_ASSERT(clip >= 0 && static_cast<std::size_t>(clip) < mClipNames.size(), "no such clip");
    return mClipNames[static_cast<std::size_t>(clip)];
}

}  // namespace Brackenholt
