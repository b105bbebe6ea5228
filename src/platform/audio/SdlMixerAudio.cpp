#include "platform/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/BoundedFile.h"

namespace Brackenholt {

SdlMixerAudio::SdlMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        mAudioStarted = true;
        mOpen = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (!mOpen) {
        std::fprintf(stderr, "brackenholt: no sound device (%s), playing silently\n", SDL_GetError());
        if (mAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mAudioStarted = false;
        return;
    }
    Mix_AllocateChannels(kChannels);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (mOpen) Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : mChunks)
        if (chunk) Mix_FreeChunk(chunk);
    if (mOpen) Mix_CloseAudio();
    if (mAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudio::LoadClip(const std::string& /*name*/, const std::string& path) {
    Mix_Chunk* chunk = nullptr;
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
        mLoops.insert(mNextSilentChannel);
        return mNextSilentChannel++;
    }
    Mix_Chunk* chunk = Chunk(clip);
    const int channel = chunk ? Mix_PlayChannel(-1, chunk, -1) : -1;
    if (channel >= 0) mLoops.insert(channel);
    return channel;
}

void SdlMixerAudio::StopChannel(int channel) {
    if (mOpen && channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
    mLoops.erase(channel);
}

bool SdlMixerAudio::IsChannelPlaying(int channel) const {
    if (!mOpen) return mLoops.count(channel) > 0;
    return channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

void SdlMixerAudio::SetMasterVolume(float volume) {
    mMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void SdlMixerAudio::SetEffectsVolume(float volume) {
    mEffectsVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

// This SDL_mixer has no master volume of its own: every effect channel carries the product.
void SdlMixerAudio::ApplyVolume() {
    if (mOpen) Mix_Volume(-1, static_cast<int>(mMasterVolume * mEffectsVolume * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace Brackenholt
