#pragma once
// Renders sound through the real mixing path (SdlMixerAudio on SDL_mixer, on SDL's disk
// driver running as fast as it can) with game frames clocked by the mixed samples, so that
// what plays when is exact and the same on every run.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
/// mixing thread) for `seconds` of output, and returns the output as the device got it.
inline OfflineMix RenderOffline(double seconds, const std::string& contentDir,
                                const std::function<void(ClipSoundPlayer&, std::uint64_t)>& onFrame) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("brackenholt-mix-" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    OfflineMix mix;
    const std::uint64_t total = static_cast<std::uint64_t>(seconds * SdlMixerAudio::kSampleRate);
    std::atomic<ClipSoundPlayer*> ready{nullptr};
    std::atomic<bool> done{false};
    Time time;
    std::uint64_t nextFrame = 0;
    // Frames mixed before the first game frame. The driver writes a block to the file after
    // the listener has heard of it, so sounds started now begin at this frame of the file.
    std::atomic<std::uint64_t> base{0};
    bool started = false;
    auto listener = [&](std::uint64_t mixed) {
        ClipSoundPlayer* player = ready.load();
        if (!player || done.load()) return;
        if (!started) {
            started = true;
            base.store(mixed);
        }
        // The sounds of a game frame start at the next block: blocks are short.
        while (base.load() + nextFrame * mix.FramesPerGameFrame <= mixed) {
            time.BeginFrame(1.0f / 60, nextFrame == 0);
            onFrame(*player, nextFrame++);
        }
        if (mixed >= base.load() + total) done.store(true);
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
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    fs::remove(file, ignored);
    const std::size_t from = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(base.load()) * 2 * sizeof(float));
    mix.Samples.resize((bytes.size() - from) / sizeof(float));
    std::memcpy(mix.Samples.data(), bytes.data() + from, mix.Samples.size() * sizeof(float));
    mix.Samples.resize(std::min<std::size_t>(mix.Samples.size(), static_cast<std::size_t>(total) * 2));
    return mix;
}

}  // namespace Brackenholt::Testing
