#pragma once
#include <string>

namespace Brackenholt {

/// Where sound requests end up: a real mixer or a recorder. Clips, tracks and channels are
/// small ids handed out by the backend; a negative id means it could not be had.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Loads an Ogg Vorbis or WAV file as a clip of the sound `name` (a sound may have several takes, each
    /// its own clip); -1 when it cannot be read.
    virtual int LoadClip(const std::string& name, const std::string& path) = 0;
    virtual void PlayOnce(int clip) = 0;
    /// Plays until stopped; the channel, or -1 when none is free.
    virtual int PlayLooped(int clip) = 0;
    /// Ends a loop with a short fade, so that it does not break off mid-sound.
    virtual void StopChannel(int channel) = 0;
    virtual bool IsChannelPlaying(int channel) const = 0;
    /// Looped channels started and not stopped: what a long run must not grow (one-shots end
    /// by themselves).
    virtual int LoopingChannels() const = 0;

    /// Loads an Ogg Vorbis music track; -1 when it cannot be read.
    virtual int LoadMusic(const std::string& name, const std::string& path) = 0;
    /// Plays the track looped, in place of the one playing.
    virtual void PlayMusic(int track) = 0;
    /// Fades the music out; nothing when none plays.
    virtual void StopMusic() = 0;

    /// Linear gains from 0 (silent) to 1 (as authored): the music, and every effect channel.
    virtual void SetMusicVolume(float gain) = 0;
    virtual void SetEffectsVolume(float gain) = 0;
    /// Told of a request the player turned down (refused or unknown); recorders keep it.
    virtual void NoteRefused(const std::string& /*name*/, bool /*looped*/) {}
};

}  // namespace Brackenholt
