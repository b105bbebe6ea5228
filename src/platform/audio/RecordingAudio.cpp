/*
 * Gives out ids and appends a SoundRecord for each start, stop and refusal, stamped with Time's
 * frame count. Loading keeps only the name, and its index is the id that a later play call turns
 * back into that name. A running loop also sits in a map from channel to name, so that its stop
 * can be recorded under the same name.
 */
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
    const int channel = mNextChannel++;
    const std::string& name = mActive.emplace(channel, ClipName(clip)).first->second;
    Record(name, true, SoundRecord::Kind::Played);
    return channel;
}

void RecordingAudio::StopChannel(int channel) {
    const auto playing = mActive.find(channel);
    // An unknown or already stopped channel leaves no record, so each loop is recorded as stopped
    // at most once.
    if (playing == mActive.end()) return;
    // Recorded before the erase, because the name passed by reference lives in the map entry.
    Record(playing->second, true, SoundRecord::Kind::Stopped);
    mActive.erase(playing);
}

int RecordingAudio::LoadMusic(const std::string& name, const std::string& /*path*/) {
    mTrackNames.push_back(name);
    return static_cast<int>(mTrackNames.size()) - 1;
}

void RecordingAudio::PlayMusic(int track) {
    BH_ASSERT(track >= 0 && static_cast<std::size_t>(track) < mTrackNames.size(), "no such track");
    // Replacing a running track records only the new start, with no MusicStopped for the old one.
    mMusic = mTrackNames[static_cast<std::size_t>(track)];
    Record(mMusic, true, SoundRecord::Kind::MusicStarted);
}

void RecordingAudio::StopMusic() {
    if (mMusic.empty()) return;
    Record(mMusic, true, SoundRecord::Kind::MusicStopped);
    mMusic.clear();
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
    // At the limit the oldest record goes before the new one joins, so the size never passes
    // kHistory.
    if (mRecords.size() == kHistory) mRecords.pop_front();
    mRecords.push_back(SoundRecord{mTime.FrameCount(), name, looped, what});
}

const std::string& RecordingAudio::ClipName(int clip) const {
    BH_ASSERT(clip >= 0 && static_cast<std::size_t>(clip) < mClipNames.size(), "no such clip");
    return mClipNames[static_cast<std::size_t>(clip)];
}

}  // namespace Brackenholt
