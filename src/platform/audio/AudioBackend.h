#pragma once
#include <string>

namespace Brackenholt {

/// Where sound requests end up: a real mixer or a recorder. Clips and channels are small ids
/// handed out by the backend; a negative id means it could not be had.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Loads a WAV file as the clip `name`; -1 when it cannot be read.
    virtual int LoadClip(const std::string& name, const std::string& path) = 0;
    virtual void PlayOnce(int clip) = 0;
    /// Plays until stopped; the channel, or -1 when none is free.
    virtual int PlayLooped(int clip) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual bool IsChannelPlaying(int channel) const = 0;
    /// Looped channels started and not stopped: what a long run must not grow (one-shots end
    /// by themselves).
    virtual int LoopingChannels() const = 0;
    /// Volumes from 0 (silent) to 1 (full): the whole output, and every effect channel.
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    /// Told of a request the player turned down (refused or unknown); recorders keep it.
    virtual void NoteRefused(const std::string& /*name*/, bool /*looped*/) {}
};

}  // namespace Brackenholt
