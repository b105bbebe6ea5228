// The built music: each song's loop is exactly as long as its score, its seam flows, and the
// real mixer repeats it without a gap; the two volumes move only their own sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OfflineMix.h"
#include "OggDecode.h"
#include "musicgen/Sequencer.h"
#include "musicgen/Song.h"
#include "sfxgen/Loudness.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

const fs::path kSongs = fs::path(BRACKENHOLT_SOURCE_DIR) / "content" / "music";
const fs::path kBuilt = fs::path(BRACKENHOLT_CONTENT_DIR) / "music";
const std::vector<std::string> kTracks = {"Title", "Run", "Boss"};

using Decoded = Testing::DecodedOgg;
constexpr auto Decode = Testing::DecodeOgg;

MusicGen::Song ReadSong(const std::string& name) {
    std::ifstream in(kSongs / (name + ".json"));
    return MusicGen::Song::FromJson(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                                    name);
}

TEST(MusicTest, EachLoopIsItsScoreLongAndItsSeamFlows) {
    for (const std::string& name : kTracks) {
        SCOPED_TRACE(name);
        const MusicGen::Song song = ReadSong(name);
        const Decoded d = Decode(kBuilt / (name + ".ogg"));
        ASSERT_EQ(d.Channels, 1);
        EXPECT_EQ(d.Rate, 44100);
        const std::size_t length = MusicGen::Sequencer::LoopSamples(song);
        EXPECT_EQ(d.Samples.size(), length);
        EXPECT_EQ(d.LoopLength, static_cast<long>(length)) << "the mixer loops where the tag says";
        EXPECT_GT(d.Samples.size(), 15u * 44100u) << "a loop this short would tire the ear";
        // Across the seam the wave moves no more than it does between neighbours inside.
        std::vector<float> steps;
        for (std::size_t i = 1; i < d.Samples.size(); ++i) steps.push_back(std::abs(d.Samples[i] - d.Samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        EXPECT_LE(std::abs(d.Samples.front() - d.Samples.back()), steps[steps.size() * 999 / 1000]);
        EXPECT_NEAR(SfxGen::Loudness::Integrated(d.Samples, d.Rate), song.LoudnessLufs, 1.0);
    }
}

// The mixer's output after one full loop must go on with the loop's first samples, at the
// sample: no gap, no jump, no shift. The output is the decoded track through the headroom.
TEST(MusicTest, TheMixerRepeatsTheLoopWithoutAGap) {
    const Decoded d = Decode(kBuilt / "Title.ogg");
    ASSERT_FALSE(d.Samples.empty());
    const std::size_t loop = d.Samples.size();
    const double seconds = static_cast<double>(loop) / d.Rate + 1.0;
    const Testing::OfflineMix mix = Testing::RenderOffline(seconds, BRACKENHOLT_CONTENT_DIR,
        [](ClipSoundPlayer& player, std::uint64_t frame) {
            if (frame == 0) player.PlayMusic("Title");
        });
    ASSERT_GE(mix.Frames(), loop + 20000);
    const float headroom = std::pow(10.0f, OutputLimiter::Settings{}.HeadroomDb / 20);
    const std::size_t delay = static_cast<std::size_t>(OutputLimiter::Settings{}.LookAheadSeconds * SdlMixerAudio::kSampleRate);
    // Where in the output the track's sample k comes out: found once, well after the fade-in.
    auto error = [&](std::size_t shift, std::size_t from, std::size_t to) {
        double worst = 0;
        for (std::size_t k = from; k < to; ++k)
            worst = std::max(worst, static_cast<double>(std::abs(mix.Samples[(k + shift) * 2] - d.Samples[k % loop] * headroom)));
        return worst;
    };
    std::size_t shift = delay;
    for (std::size_t s = 0; s < delay + 2048; ++s)
        if (error(s, 44100, 44100 + 2000) < error(shift, 44100, 44100 + 2000)) shift = s;
    EXPECT_LT(error(shift, 44100, 44100 + 2000), 0.005) << "the track does not come out as decoded (shift " << shift << ")";
    EXPECT_LT(error(shift, loop - 10000, loop + 10000), 0.005) << "the loop's seam is not the track's own";
    EXPECT_EQ(mix.LowestGain, 1.0f) << "music alone should never need the limiter";
}

double Energy(const Testing::OfflineMix& mix) {
    double sum = 0;
    for (float s : mix.Samples) sum += static_cast<double>(s) * s;
    return sum;
}

// Four renders: each volume at zero must leave exactly what the other channel plays alone.
TEST(MusicTest, EachVolumeMovesOnlyItsOwnSounds) {
    auto render = [](bool music, bool effects, float musicGain, float effectsGain) {
        return Testing::RenderOffline(2.0, BRACKENHOLT_CONTENT_DIR, [=](ClipSoundPlayer& player, std::uint64_t frame) {
            if (frame == 0) {
                player.Backend().SetMusicVolume(musicGain);
                player.Backend().SetEffectsVolume(effectsGain);
                if (music) player.PlayMusic("Run");
            }
            if (effects && frame % 12 == 0) player.Play("Hurt");
        });
    };
    const Testing::OfflineMix musicAlone = render(true, false, 1, 1);
    const Testing::OfflineMix effectsMuted = render(true, true, 1, 0);
    const Testing::OfflineMix effectsAlone = render(false, true, 1, 1);
    const Testing::OfflineMix musicMuted = render(true, true, 0, 1);
    ASSERT_GT(Energy(musicAlone), 1.0);
    ASSERT_GT(Energy(effectsAlone), 1.0);
    ASSERT_EQ(effectsMuted.Samples.size(), musicAlone.Samples.size());
    ASSERT_EQ(musicMuted.Samples.size(), effectsAlone.Samples.size());
    EXPECT_EQ(effectsMuted.Samples, musicAlone.Samples);
    EXPECT_EQ(musicMuted.Samples, effectsAlone.Samples);
}

}  // namespace
}  // namespace Brackenholt
