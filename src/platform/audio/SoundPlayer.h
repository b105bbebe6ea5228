#pragma once
#include <memory>
#include <string>

#include "platform/core/EngineService.h"

namespace Brackenholt {

/// The playing end of a looped sound, shared by the copies of its handle.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

/// A looped sound that is playing; Stop ends it. Empty when the request was refused. The loop
/// also ends when the last copy of its handle goes, since nothing could stop it after that.
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(std::shared_ptr<SoundChannel> channel) : mChannel(std::move(channel)) {}
    /// Stops the loop and empties this handle; does nothing on an empty one.
    void Stop();
    bool IsPlaying() const;
    explicit operator bool() const { return mChannel != nullptr; }

private:
    std::shared_ptr<SoundChannel> mChannel;
};

/// Plays named clips, and one music track at a time. In repeat mode one shared window of frames holds the names asked
/// for in it: a request more than WindowFrames after the window began opens a new window
/// with only that name and plays; otherwise a name already in the window is refused and a
/// new name joins it and plays.
class SoundPlayer : public EngineService {
public:
    static constexpr int kDefaultWindowFrames = 10;

    /// Plays once; returns whether it played (false when refused or unknown).
    virtual bool Play(const std::string& name) = 0;
    /// Plays looped; an empty handle when refused or unknown.
    [[nodiscard]] virtual SoundHandle PlayLoop(const std::string& name) = 0;
    /// Off (the default) plays every request.
    virtual void SetRepeatMode(bool on, int windowFrames = kDefaultWindowFrames) = 0;
    virtual bool HasClip(const std::string& name) const = 0;
    /// Looped channels started and not stopped.
    virtual int LoopingChannels() const = 0;
    /// Loops the named track; the track already playing goes on undisturbed. Music never
    /// meets the repeat window. Returns false for an unknown track.
    virtual bool PlayMusic(const std::string& name) = 0;
    /// Fades the music out.
    virtual void StopMusic() = 0;
    /// The track playing, as its file spells it; empty when none.
    virtual std::string CurrentMusic() const = 0;
    virtual bool HasMusic(const std::string& name) const = 0;
};

}  // namespace Brackenholt
