/*
 * Plays clips and music through SDL_mixer, and goes on handing out ids when no device could be
 * opened. The constructor opens the device in float format and hooks PostMix, which limits each
 * mixed block in place on the mixing thread, publishes the limiter's figures through atomics and
 * then calls the block listener. Clip and track ids are indexes into vectors, while a loop is
 * known by its mixer channel. Stopping a loop attaches the Fade effect to that channel and lets
 * the channel expire once the ramp is over.
 */
#include "platform/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/BoundedFile.h"

namespace Brackenholt {
namespace {

// SDL_mixer takes whole steps up to MIX_MAX_VOLUME (128), so a gain of 0.5 becomes 64 and anything
// above 1 stays at 128.
int MixerVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// Float samples: SDL_mixer sums float channels without clamping, so the limiter sees the true
// sum; 16-bit mixing clamps after every channel and clips a crowded moment before we see it.
SdlMixerAudio::SdlMixerAudio(int blockFrames, BlockListener listener) : mBlockListener(std::move(listener)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        mAudioStarted = true;
        mOpen = Mix_OpenAudio(kSampleRate, AUDIO_F32SYS, kOutputChannels, std::max(64, blockFrames)) == 0;
    }
    if (!mOpen) {
        std::fprintf(stderr, "brackenholt: no sound device (%s), playing silently\n", SDL_GetError());
        // The flag is cleared after the subsystem is released, so the destructor does not release
        // it a second time.
        if (mAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mAudioStarted = false;
        return;
    }
    Mix_AllocateChannels(kChannels);
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested, so the limiter and the
    // loop fades use the values reported here.
    Mix_QuerySpec(&mRate, &format, &mOutputChannels);
    mLimiter = std::make_unique<OutputLimiter>(mRate, mOutputChannels);
    // Hooked last: PostMix runs on the mixing thread and uses mLimiter, which must exist before
    // the first call.
    Mix_SetPostMix(&SdlMixerAudio::PostMix, this);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (mOpen) {
        // Unhooked first, so that no block reaches the limiter or listener during teardown. Sounds
        // are then halted before their data is freed, and the mixer closes after that.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (Mix_Chunk* chunk : mChunks)
        if (chunk) Mix_FreeChunk(chunk);
    for (Mix_Music* track : mTracks)
        if (track) Mix_FreeMusic(track);
    if (mOpen) Mix_CloseAudio();
    if (mAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::PostMix(void* self, std::uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlMixerAudio*>(self);
    // One frame is one float per channel: 8192 bytes in stereo are 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) /
                               static_cast<std::size_t>(audio->mLimiter->Channels());
    float* samples = reinterpret_cast<float*>(stream);
    audio->mLimiter->Process(samples, frames);
    audio->mPeakIn.store(audio->mLimiter->PeakIn());
    audio->mLowestGain.store(audio->mLimiter->LowestGain());
    audio->mFramesMixed += frames;
    // The count already includes this block, and the samples are already limited.
    if (audio->mBlockListener) audio->mBlockListener(audio->mFramesMixed, samples, frames);
}

int SdlMixerAudio::LoadClip(const std::string& /*name*/, const std::string& path) {
    Mix_Chunk* chunk = nullptr;
    // While silent the file is not looked at and a null chunk takes the slot, so ids are still
    // given out. A failed load returns -1 and uses up no id.
    if (mOpen) {
        std::string problem;
        if (!BoundedFile::Check(path, BoundedFile::kMediaBytes, problem)) {
            std::fprintf(stderr, "brackenholt: the sound %s %s\n", path.c_str(), problem.c_str());
            return -1;
        }
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            std::fprintf(stderr, "brackenholt: cannot load the sound %s (%s)\n", path.c_str(), Mix_GetError());
            return -1;
        }
    }
    mChunks.push_back(chunk);
    return static_cast<int>(mChunks.size()) - 1;
}

Mix_Chunk* SdlMixerAudio::Chunk(int clip) const {
    if (clip < 0 || static_cast<std::size_t>(clip) >= mChunks.size()) return nullptr;
    return mChunks[static_cast<std::size_t>(clip)];
}

// With every channel busy the one-shot is dropped: a missed blip beats cutting another sound.
void SdlMixerAudio::PlayOnce(int clip) {
    if (Mix_Chunk* chunk = Chunk(clip)) Mix_PlayChannel(-1, chunk, 0);
}

int SdlMixerAudio::PlayLooped(int clip) {
    if (!mOpen) {
        // Silent loops get ids from a counter that never goes back, so they can pass kChannels.
        mLoops.insert(mNextSilentChannel);
        return mNextSilentChannel++;
    }
    Mix_Chunk* chunk = Chunk(clip);
    // The last -1 repeats without end. The result is -1 for an unknown clip or when no channel is
    // free, and then no loop is counted.
    const int channel = chunk ? Mix_PlayChannel(-1, chunk, -1) : -1;
    if (channel >= 0) mLoops.insert(channel);
    return channel;
}

// SDL_mixer's own fade steps its volume once a block by the clock; this one ramps every
// sample, and then the channel is let go. The handle already counts it as stopped.
void SdlMixerAudio::StopChannel(int channel) {
    mLoops.erase(channel);
    if (!mOpen || channel < 0 || channel >= kChannels) return;
    ChannelFade& fade = mFades[static_cast<std::size_t>(channel)];
    // At 44100 Hz the ramp is 44100 * 120 / 1000 = 5292 frames. The state sits in mFades because
    // the effect keeps a pointer to it after this call returns.
    fade = ChannelFade{static_cast<std::size_t>(mRate) * kLoopFadeMs / 1000, 0, mOutputChannels};
    // Zero means the effect could not be attached, so the loop is cut at once instead of playing
    // on at full level.
    if (Mix_RegisterEffect(channel, &SdlMixerAudio::Fade, nullptr, &fade) == 0) {
        Mix_HaltChannel(channel);
        return;
    }
    // Expiry comes 60 ms after the nominal ramp, which advances only as blocks are mixed.
    // SDL_mixer drops a channel's effects when it finishes, so the next sound there is not faded.
    Mix_ExpireChannel(channel, kLoopFadeMs + 60);
}

void SdlMixerAudio::Fade(int /*channel*/, void* stream, int bytes, void* state) {
    auto* fade = static_cast<ChannelFade*>(state);
    auto* samples = static_cast<float*>(stream);
    const std::size_t channels = static_cast<std::size_t>(fade->Channels);
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) / channels;
    for (std::size_t f = 0; f < frames; ++f) {
        // Done carries over from block to block, so the ramp has no steps at block edges: frame
        // 2646 of 5292 gets 0.5. From Frames onwards the output is zero, which also avoids
        // dividing by a zero length.
        const float gain = fade->Done >= fade->Frames
                               ? 0.0f
                               : 1.0f - static_cast<float>(fade->Done) / static_cast<float>(fade->Frames);
        for (std::size_t c = 0; c < channels; ++c) samples[f * channels + c] *= gain;
        fade->Done = std::min(fade->Done + 1, fade->Frames);
    }
}

bool SdlMixerAudio::IsChannelPlaying(int channel) const {
    // With a device the mixer is asked, so a loop that is still fading counts as playing here
    // although LoopingChannels has already dropped it.
    if (!mOpen) return mLoops.count(channel) > 0;
    return channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

int SdlMixerAudio::LoadMusic(const std::string& /*name*/, const std::string& path) {
    Mix_Music* track = nullptr;
    if (mOpen) {
        track = Mix_LoadMUS(path.c_str());
        if (!track) {
            std::fprintf(stderr, "brackenholt: cannot load the music %s (%s)\n", path.c_str(), Mix_GetError());
            return -1;
        }
    }
    mTracks.push_back(track);
    return static_cast<int>(mTracks.size()) - 1;
}

// A track starting while another fades out would make SDL_mixer wait for the fade, and
// nothing may wait inside a frame: the old one is cut first (the new one fades in over it).
void SdlMixerAudio::PlayMusic(int track) {
    if (!mOpen || track < 0 || static_cast<std::size_t>(track) >= mTracks.size()) return;
    if (Mix_PlayingMusic()) Mix_HaltMusic();
    Mix_FadeInMusic(mTracks[static_cast<std::size_t>(track)], -1, kMusicFadeInMs);
}

void SdlMixerAudio::StopMusic() {
    // A fade already under way is left alone, so repeated stops do not start it again.
    if (mOpen && Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT) Mix_FadeOutMusic(kMusicFadeOutMs);
}

void SdlMixerAudio::SetMusicVolume(float gain) {
    if (mOpen) Mix_VolumeMusic(MixerVolume(gain));
}

void SdlMixerAudio::SetEffectsVolume(float gain) {
    if (mOpen) Mix_Volume(-1, MixerVolume(gain));
}

}  // namespace Brackenholt
