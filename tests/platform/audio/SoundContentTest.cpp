// The built sounds: every name the game plays exists as a short WAV, and "Walk" loops
// without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Time.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSoundNames = {
    "AbilityLevelUp", "Achievement", "Ball", "Bomb", "ButtonClick", "Coin", "Die", "EnemyDie", "Exp",
    "GamePass", "GetAllExp", "Hit", "HP", "Hurt", "Knife", "LevelUp", "TreasureChest", "Walk"};

const fs::path kSoundDir = fs::path(BRACKENHOLT_CONTENT_DIR) / "sounds";

// The parts of a WAV the tests need. All zero and empty means that nothing could be read.
struct Wav {
    int Channels = 0;
    int Rate = 0;
    int Bits = 0;
    std::vector<std::int16_t> Samples;
    // Counts every sample as one moment in time, which holds for one channel only; a rate of 0
    // gives 0 instead of a division by zero.
    double Seconds() const { return Rate ? static_cast<double>(Samples.size()) / Rate : 0; }
};

// Reads a little-endian number of up to 4 bytes, starting from the last and highest one: 44 AC 00
// 00 gives 0xAC44, or 44100. The caller must make sure the bytes exist.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Reads the fmt and data chunks of a PCM WAV; an unreadable file gives an empty Wav.
Wav ReadWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav wav;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return wav;
    // Walks the chunks after the 12-byte file header. A chunk starts with a 4-byte id and a 4-byte
    // size, so at least 8 bytes must remain.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = Le(b, at + 4, 4);
        // A chunk that claims to run past the end of the file stops the walk, and what was read
        // before it is kept.
        if (at + 8 + size > b.size()) break;
        if (id == "fmt " && size >= 16) {
            // The chunk's contents start at 8 and open with a 2-byte format tag, so the channel
            // count sits at 10.
            wav.Channels = static_cast<int>(Le(b, at + 10, 2));
            wav.Rate = static_cast<int>(Le(b, at + 12, 4));
            wav.Bits = static_cast<int>(Le(b, at + 22, 2));
        } else if (id == "data") {
            // Samples are 2 bytes each; an odd last byte is left out.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                wav.Samples.push_back(static_cast<std::int16_t>(Le(b, at + 8 + i, 2)));
        }
        // Chunks are padded to an even length that the size does not count: a size of 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wav;
}

TEST(SoundContentTest, EveryGameSoundIsAShortAudibleClip) {
    for (const std::string& name : kSoundNames) {
        SCOPED_TRACE(name);
        const Wav wav = ReadWav(kSoundDir / (name + ".wav"));
        // Also catches an unreadable file, whose channel count stays 0.
        ASSERT_EQ(wav.Channels, 1);
        EXPECT_EQ(wav.Rate, 44100);
        EXPECT_EQ(wav.Bits, 16);
        const bool fanfare = name == "GamePass" || name == "Achievement";
        EXPECT_GT(wav.Seconds(), 0.03);
        EXPECT_LE(wav.Seconds(), fanfare ? 1.3 : 0.8);
        int peak = 0;
        // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
        for (std::int16_t s : wav.Samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "too quiet to hear";
    }
}

TEST(SoundContentTest, ClipsAreDistinct) {
    std::vector<std::vector<std::int16_t>> clips;
    // Unreadable files give empty clips, so two of them would be reported as the same sound.
    for (const std::string& name : kSoundNames) clips.push_back(ReadWav(kSoundDir / (name + ".wav")).Samples);
    for (std::size_t i = 0; i < clips.size(); ++i)
        for (std::size_t j = i + 1; j < clips.size(); ++j)
            EXPECT_NE(clips[i], clips[j]) << kSoundNames[i] << " and " << kSoundNames[j] << " are the same sound";
}

TEST(SoundContentTest, PlayerFindsExactlyTheGameSounds) {
    Time time;
    ClipSoundPlayer player(std::make_unique<RecordingAudio>(time), time, kSoundDir.string());
    std::vector<std::string> expected = kSoundNames;
    // The list above is not in byte order: "HP" sorts before "Hit", since capital letters come
    // first.
    std::sort(expected.begin(), expected.end());
    // Equality works both ways, so a stray WAV in the folder fails as surely as a missing one.
    EXPECT_EQ(player.ClipNames(), expected);
    for (const std::string& name : kSoundNames) EXPECT_TRUE(player.Play(name)) << name;
}

TEST(SoundContentTest, WalkLoopsSeamlessly) {
    const std::vector<std::int16_t> s = ReadWav(kSoundDir / "Walk.wav").Samples;
    // Guards the wrapping below, which divides by the clip's size, and leaves enough samples for
    // the statistics.
    ASSERT_GT(s.size(), 100u);
    // The index wraps, so reading past the end continues at the start as the loop does.
    auto at = [&](std::size_t i) { return static_cast<int>(s[i % s.size()]); };
    // Steps and slope changes between neighbours inside the clip: what "normal" looks like.
    std::vector<int> steps;
    // A bend is the change between two neighbouring steps: 10, 14, 12 gives 12 - 28 + 10 = -6, a
    // bend of 6.
    int largestBend = 0;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        largestBend = std::max(largestBend, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile, not the maximum, so a few hard jumps inside the clip cannot raise the
    // limit for the seam.
    const int typicalStep = steps[steps.size() * 99 / 100];
    const std::size_t last = s.size() - 1;

    // Both ends lie close to zero, so starting or stopping there makes no large step either.
    EXPECT_LE(std::abs(at(0)), 100);
    EXPECT_LE(std::abs(at(last)), 100);
    EXPECT_LE(std::abs(at(0) - at(last)), typicalStep) << "the seam jumps";
    // Slope on both sides of the seam: the loop's end flows into its start.
    const int bendAcrossSeam = std::abs(at(0) - 2 * at(last) + at(last - 1));
    // This bend is centred on the first sample, the one before it on the last, so together they
    // cover both joints at the seam.
    const int bendAfterSeam = std::abs(at(1) - 2 * at(0) + at(last));
    // The seam may bend a quarter as much as the sharpest place in the clip: 200 allows 50. The
    // floor of 4 leaves room for rounding in a very smooth clip.
    EXPECT_LE(std::max(bendAcrossSeam, bendAfterSeam), std::max(largestBend / 4, 4)) << "the seam bends";
}

}  // namespace
}  // namespace Brackenholt
