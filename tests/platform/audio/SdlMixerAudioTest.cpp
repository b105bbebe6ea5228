// The SDL_mixer backend on SDL's dummy and disk drivers, and with no usable device at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "OfflineMix.h"
#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/core/Time.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

const std::string kSoundDir = (fs::path(BRACKENHOLT_CONTENT_DIR) / "sounds").string();

using Testing::ScopedEnv;

// Plays a clip and stops a loop through the player; the backend must behave the same with or
// without a device.
void PlayAndStopThrough(std::unique_ptr<SdlMixerAudio> backend) {
    // Declared before the player that is given it, so it is destroyed after it. No frame is begun
    // here, so all the calls below fall at one and the same game time.
    Time time;
    ClipSoundPlayer player(std::move(backend), time, kSoundDir);
    ASSERT_TRUE(player.HasClip("Walk"));
    EXPECT_TRUE(player.Play("Hit"));
    SoundHandle walk = player.PlayLoop("Walk");
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk.IsPlaying());
    // The same clip again, at the same moment: each loop needs a channel and a handle of its own,
    // or stopping the first would silence both.
    SoundHandle second = player.PlayLoop("Walk");
    EXPECT_EQ(player.LoopingChannels(), 2) << "the one-shot is not a held channel";
    walk.Stop();
    EXPECT_FALSE(walk.IsPlaying());
    EXPECT_TRUE(second.IsPlaying()) << "stopping one loop must leave the other";
    EXPECT_EQ(player.LoopingChannels(), 1);
    second.Stop();
    EXPECT_EQ(player.LoopingChannels(), 0);
}

TEST(SdlMixerAudioTest, DummyDriverPlaysAClipAndStopsALoop) {
    // Set before the backend is built, since SDL looks at this variable when it opens its audio.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    testing::internal::CaptureStderr();
    auto backend = std::make_unique<SdlMixerAudio>();
    EXPECT_FALSE(backend->IsSilent());
    PlayAndStopThrough(std::move(backend));
    // With a working device, opening, playing and closing print nothing at all.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SdlMixerAudioTest, NoDeviceReportsOnceAndPlaysSilently) {
    // SDL has no driver of this name, so opening fails the same way on machines with and without
    // sound hardware.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing::internal::CaptureStderr();
    auto backend = std::make_unique<SdlMixerAudio>();
    EXPECT_TRUE(backend->IsSilent());
    PlayAndStopThrough(std::move(backend));
    const std::string said = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the message.
    EXPECT_EQ(said.rfind("brackenholt: no sound device (", 0), 0u) << said;
    EXPECT_NE(said.find("), playing silently\n"), std::string::npos) << said;
    // The capture covers construction, several plays and stops, and destruction; a single newline
    // shows that the later calls did not report again.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(SdlMixerAudioTest, DiskDriverWritesThePlayedClip) {
    // The process id keeps test processes running at the same time from writing to one file.
    const fs::path out = fs::temp_directory_path() / ("brackenholt-disk-audio-" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
    bool heard = false;
    {
        // This scope ends the player and its backend before the file is removed below.
        Time time;
        auto backend = std::make_unique<SdlMixerAudio>();
        ASSERT_FALSE(backend->IsSilent());
        ClipSoundPlayer player(std::move(backend), time, kSoundDir);
        ASSERT_TRUE(player.Play("Bomb"));
        // The driver writes in real time on SDL's audio thread; wait for the clip to come out.
        for (int tries = 0; tries < 100 && !heard; ++tries) {
            // Waits 50 ms up to 100 times, about 5 s at most, and leaves the loop as soon as sound
            // is found.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(out, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Silence is written as zero bytes, so one byte that is not zero is proof of sound.
            heard = bytes.find_first_not_of('\0') != std::string::npos;
        }
    }
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove(out, ignored);
    EXPECT_TRUE(heard) << "the disk driver wrote only silence";
}

// The footsteps end with a fade, not mid-step: sound goes on past the stop, then dies away.
TEST(SdlMixerAudioTest, AStoppedLoopFadesOut) {
    constexpr std::uint64_t kStopFrame = 30;
    // Lives outside the callback, because the loop is started in one call and stopped in another,
    // 30 game frames later.
    SoundHandle walk;
    const Testing::OfflineMix mix =
        Testing::RenderOffline(4.0, BRACKENHOLT_CONTENT_DIR, [&](ClipSoundPlayer& player, std::uint64_t frame) {
            if (frame == 0) walk = player.PlayLoop("Walk");
            if (frame == kStopFrame) walk.Stop();
        });
    // RenderOffline returns an empty mix when no device opens, and the windows below would then
    // have nothing to read.
    ASSERT_GT(mix.Frames(), 3u * 44100u);
    auto loudest = [&](double from, double to) {
        float peak = 0;
        // Seconds become a frame number first and are doubled after, so a window starts on a left
        // sample and covers both channels.
        for (std::size_t i = static_cast<std::size_t>(from * 44100) * 2; i < static_cast<std::size_t>(to * 44100) * 2; ++i)
            peak = std::max(peak, std::abs(mix.Samples[i]));
        return peak;
    };
    // Frame 30 is at 0.5 s, so the stop is taken to be at 0.51 s; a block of 128 frames lasts only
    // about 3 ms.
    const double stop = static_cast<double>(kStopFrame) / 60 + 0.01;  // the block after the request
    EXPECT_GT(loudest(0, stop), 0.01f);
    const double fade = SdlMixerAudio::kLoopFadeMs / 1000.0;
    EXPECT_GT(loudest(stop, stop + 0.02), 0.001f) << "cut off at the stop";
    // Compares the loudest sample in the first and last quarter of the fade, as footsteps are
    // uneven and single samples would say little.
    EXPECT_LT(loudest(stop + fade * 0.75, stop + fade), loudest(stop, stop + fade * 0.25) * 0.5f) << "not fading";
    // Exactly zero: the channel must have ended, not just become too quiet to hear. The 10 ms are
    // slack after the fade.
    EXPECT_EQ(loudest(stop + fade + 0.01, 4.0), 0.0f) << "still sounding after the fade";
}

}  // namespace
}  // namespace Brackenholt
