#pragma once
// Private to the engine layer: an SDL adapter; the platform installs it (Platform.h).
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/audio/SdlMixerAudio.h is private to the engine layer (src/platform)"
#endif
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Brackenholt {

/// The real backend on SDL_mixer. Without a sound device it still takes every request and
/// plays nothing (loops get channels of their own that only stop), so the game runs the same.
class SdlMixerAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    /// Opens the default sound device; failing that says so once on stderr and goes silent.
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    /// True when no device could be opened.
    bool IsSilent() const { return !mOpen; }

    int LoadClip(const std::string& name, const std::string& path) override;
    void PlayOnce(int clip) override;
    int PlayLooped(int clip) override;
    void StopChannel(int channel) override;
    bool IsChannelPlaying(int channel) const override;
    int LoopingChannels() const override { return static_cast<int>(mLoops.size()); }
    void SetMasterVolume(float volume) override;
    void SetEffectsVolume(float volume) override;

private:
    Mix_Chunk* Chunk(int clip) const;
    void ApplyVolume();

    bool mAudioStarted = false;
    bool mOpen = false;
    std::vector<Mix_Chunk*> mChunks;  // by clip id; null while silent
    std::set<int> mLoops;  // looped channels not stopped yet (ids of our own while silent)
    int mNextSilentChannel = 0;
    float mMasterVolume = 1;
    float mEffectsVolume = 1;
};

}  // namespace Brackenholt
