#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/EngineService.h"

namespace Brackenholt {

/// A looped sound that is playing; Stop ends it. Empty when the request was refused.
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(std::shared_ptr<struct SoundChannel> channel) : mChannel(std::move(channel)) {}
    void Stop();
    bool IsPlaying() const;
    explicit operator bool() const { return mChannel != nullptr; }

private:
    std::shared_ptr<struct SoundChannel> mChannel;
};

/// Plays named clips. In repeat mode one shared window of frames holds the names asked
/// for in it: a request more than WindowFrames after the window began opens a new window
/// with only that name and plays; otherwise a name already in the window is refused and a
/// new name joins it and plays.
class SoundPlayer : public EngineService {
public:
    static constexpr int kDefaultWindowFrames = 10;

    /// Plays once; returns whether it played (false when refused or unknown).
    virtual bool Play(const std::string& name) = 0;
    /// Plays looped; an empty handle when refused.
    virtual SoundHandle PlayLoop(const std::string& name) = 0;
    virtual void SetRepeatMode(bool on, int windowFrames = kDefaultWindowFrames) = 0;
    virtual bool HasClip(const std::string& name) const = 0;
};

}  // namespace Brackenholt
