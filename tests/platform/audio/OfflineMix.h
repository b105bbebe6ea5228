#pragma once
// Renders sound through the real mixing path (SdlMixerAudio on SDL_mixer, on SDL's disk
// driver running as fast as it can) with game frames clocked by the mixed samples, so that
// what plays when is exact and the same on every run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/core/Time.h"

namespace Brackenholt::Testing {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (mOld) {
            setenv(mName, mOld->c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

struct OfflineMix {
    std::vector<float> Samples;  // interleaved stereo, from the first mixed frame
    float PeakBeforeLimiting = 0;
    float LowestGain = 1;
    std::uint64_t FramesPerGameFrame = SdlMixerAudio::kSampleRate / 60;
    std::size_t Frames() const { return Samples.size() / 2; }
};

/// Runs `onFrame(player, frame)` once per game frame (at 60 a second of mixed sound, on the
/// mixing thread) for `seconds` of output, and returns the output as the mixer handed it to
/// the device, from the block in which the first game frame's sounds start.
inline OfflineMix RenderOffline(double seconds, const std::string& contentDir,
                                const std::function<void(ClipSoundPlayer&, std::uint64_t)>& onFrame) {
    // The disk driver mixes as fast as it can; what it writes is not read, since its stream
    // begins with as many blocks of silence as the device played before the mixer started.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", "/dev/null");
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    OfflineMix mix;
    const std::size_t total = static_cast<std::size_t>(seconds * SdlMixerAudio::kSampleRate);
    std::atomic<ClipSoundPlayer*> ready{nullptr};
    std::atomic<bool> done{false};
    Time time;
    std::uint64_t nextFrame = 0;
    std::uint64_t base = 0;  // frames mixed before the first game frame
    bool started = false;
    std::vector<float> kept;  // written on the mixing thread only, until `done`
    kept.reserve(total * 2 + 4096);
    auto listener = [&](std::uint64_t mixed, const float* block, std::size_t frames) {
        ClipSoundPlayer* player = ready.load();
        if (!player || done.load()) return;
        if (!started) {
            started = true;
            base = mixed;
        } else {
            kept.insert(kept.end(), block, block + frames * 2);
        }
        // The sounds of a game frame start in the next block: blocks are short.
        while (base + nextFrame * mix.FramesPerGameFrame <= mixed) {
            time.BeginFrame(1.0f / 60, nextFrame == 0);
            onFrame(*player, nextFrame++);
        }
        if (kept.size() >= total * 2) done.store(true);
    };
    {
        auto backend = std::make_unique<SdlMixerAudio>(128, listener);
        if (backend->IsSilent()) return mix;
        SdlMixerAudio* audio = backend.get();
        ClipSoundPlayer player(std::move(backend), time, ClipSoundPlayer::ClipFolderOf(contentDir),
                               ClipSoundPlayer::MusicFolderOf(contentDir));
        player.SetRepeatMode(true);
        ready.store(&player);
        for (int tries = 0; tries < 6000 && !done.load(); ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ready.store(nullptr);
        mix.PeakBeforeLimiting = audio->OutputPeakBeforeLimiting();
        mix.LowestGain = audio->OutputLowestGain();
    }
    // The mixing thread has ended with the device: `kept` is ours now.
    kept.resize(std::min(kept.size(), total * 2));
    mix.Samples = std::move(kept);
    return mix;
}

}  // namespace Brackenholt::Testing
