#pragma once
// Private to the engine layer: an SDL adapter; the platform installs it (Platform.h).
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/audio/SdlMixerAudio.h is private to the engine layer (src/platform)"
#endif
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/OutputLimiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Brackenholt {

/// The real backend on SDL_mixer. It mixes in floating point, so that a crowded moment sums
/// without clipping, and sends the sum through an OutputLimiter to the device. Without a
/// sound device it still takes every request and plays nothing (loops get channels of their
/// own that only stop), so the game runs the same.
class SdlMixerAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kSampleRate = 44100;
    static constexpr int kOutputChannels = 2;
    /// How long a stopped loop takes to fade out, and music to fade in and out.
    static constexpr int kLoopFadeMs = 120;
    static constexpr int kMusicFadeInMs = 400;
    static constexpr int kMusicFadeOutMs = 700;

    /// Called on SDL's mixing thread after each block with the frames mixed so far and the
    /// block as the device gets it (interleaved); an offline render (the disk driver) uses it
    /// as its clock to play sounds at exact times, and keeps the blocks: the device's own
    /// stream also holds the silence it plays before the mixer starts, however long that took.
    /// It runs under the mixer's lock, so it may play and stop sounds; it must not block.
    using BlockListener = std::function<void(std::uint64_t framesMixed, const float* block, std::size_t frames)>;

    /// Opens the default sound device; failing that says so once on stderr and goes silent.
    /// `blockFrames` is the mixer's block; smaller blocks answer requests sooner.
    explicit SdlMixerAudio(int blockFrames = 1024, BlockListener listener = {});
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
    int LoadMusic(const std::string& name, const std::string& path) override;
    void PlayMusic(int track) override;
    void StopMusic() override;
    void SetMusicVolume(float gain) override;
    void SetEffectsVolume(float gain) override;

    /// The limiter's view of the output so far: the largest magnitude it was given, and its
    /// deepest gain reduction as a factor.
    float OutputPeakBeforeLimiting() const { return mPeakIn.load(); }
    float OutputLowestGain() const { return mLowestGain.load(); }

private:
    // A stopped loop's fade, counted in samples on the mixing thread.
    struct ChannelFade {
        std::size_t Frames = 0;
        std::size_t Done = 0;
        int Channels = 2;
    };
    static void PostMix(void* self, std::uint8_t* stream, int bytes);
    static void Fade(int channel, void* stream, int bytes, void* fade);
    Mix_Chunk* Chunk(int clip) const;

    bool mAudioStarted = false;
    bool mOpen = false;
    std::vector<Mix_Chunk*> mChunks;  // by clip id; null while silent
    std::vector<Mix_Music*> mTracks;  // by track id; null while silent
    std::set<int> mLoops;  // looped channels not stopped yet (ids of our own while silent)
    int mNextSilentChannel = 0;
    std::unique_ptr<OutputLimiter> mLimiter;
    std::array<ChannelFade, kChannels> mFades{};
    int mRate = kSampleRate;
    int mOutputChannels = kOutputChannels;
    BlockListener mBlockListener;
    std::uint64_t mFramesMixed = 0;  // on the mixing thread only
    std::atomic<float> mPeakIn{0};
    std::atomic<float> mLowestGain{1};
};

}  // namespace Brackenholt
