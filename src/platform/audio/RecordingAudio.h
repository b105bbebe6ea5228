#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Brackenholt {

class Time;

/// One thing the sound player did, as the recorder saw it. Music has kinds of its own, so
/// that counting a sound's plays never counts a track.
struct SoundRecord {
    enum class Kind { Played, Refused, Stopped, MusicStarted, MusicStopped };
    std::uint64_t Frame = 0;
    std::string Name;
    bool Looped = false;
    Kind What = Kind::Played;
};

/// The headless backend: plays nothing and records every request, refusal and stop with the
/// frame it happened in. It keeps the newest kHistory records, so that a headless soak of many
/// runs does not grow without end.
class RecordingAudio : public AudioBackend {
public:
    static constexpr std::size_t kHistory = 1u << 16;

    explicit RecordingAudio(const Time& time) : mTime(time) {}

    int LoadClip(const std::string& name, const std::string& path) override;
    void PlayOnce(int clip) override;
    int PlayLooped(int clip) override;
    void StopChannel(int channel) override;
    bool IsChannelPlaying(int channel) const override { return mActive.count(channel) > 0; }
    int LoadMusic(const std::string& name, const std::string& path) override;
    void PlayMusic(int track) override;
    void StopMusic() override;
    void SetMusicVolume(float gain) override { mMusicVolume = gain; }
    void SetEffectsVolume(float gain) override { mEffectsVolume = gain; }
    void NoteRefused(const std::string& name, bool looped) override;
    int LoopingChannels() const override { return ActiveChannels(); }

    const std::deque<SoundRecord>& Records() const { return mRecords; }
    /// The names played once or looped, in order (refusals, stops and music left out).
    std::vector<std::string> PlayedNames() const;
    /// Looped channels started and not stopped yet.
    int ActiveChannels() const { return static_cast<int>(mActive.size()); }
    /// The track playing now, empty when none.
    const std::string& Music() const { return mMusic; }
    void ClearRecords() { mRecords.clear(); }
    float MusicVolume() const { return mMusicVolume; }
    float EffectsVolume() const { return mEffectsVolume; }

private:
    void Record(const std::string& name, bool looped, SoundRecord::Kind what);
    const std::string& ClipName(int clip) const;

    const Time& mTime;
    std::vector<std::string> mClipNames;         // by clip id
    std::vector<std::string> mTrackNames;        // by track id
    std::map<int, std::string> mActive;          // looping channel -> clip name
    int mNextChannel = 0;                        // channels are never reused
    std::string mMusic;
    std::deque<SoundRecord> mRecords;
    float mMusicVolume = 1;
    float mEffectsVolume = 1;
};

}  // namespace Brackenholt
