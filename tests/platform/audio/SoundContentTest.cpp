// The built sounds: every name the game plays exists as a short clip, "Walk" loops without a
// seam, and the set is levelled to its stated targets with no DC and no clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OggDecode.h"
#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Time.h"
#include "sfxgen/Loudness.h"
#include "sfxgen/SfxParams.h"
#include "sfxgen/SfxSynth.h"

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

// A built clip, decoded and kept in 16-bit steps; an unreadable file gives an empty Wav.
Wav ReadWav(const fs::path& path) {
    Wav wav;
    const Testing::DecodedOgg data = Testing::DecodeOgg(path);
    wav.Channels = data.Channels;
    wav.Rate = data.Rate;
    wav.Bits = 16;
    for (float s : data.Samples)
        wav.Samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    return wav;
}


TEST(SoundContentTest, EveryGameSoundIsAShortAudibleClip) {
    for (const std::string& name : kSoundNames) {
        SCOPED_TRACE(name);
        const Wav wav = ReadWav(kSoundDir / (name + ".ogg"));
        ASSERT_EQ(wav.Channels, 1);
        EXPECT_EQ(wav.Rate, 44100);
        EXPECT_EQ(wav.Bits, 16);
        const bool fanfare = name == "GamePass" || name == "Achievement";
        EXPECT_GT(wav.Seconds(), 0.03);
        EXPECT_LE(wav.Seconds(), fanfare ? 1.3 : 0.8);
        int peak = 0;
        for (std::int16_t s : wav.Samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "too quiet to hear";
    }
}

TEST(SoundContentTest, ClipsAreDistinct) {
    std::vector<std::vector<std::int16_t>> clips;
    for (const std::string& name : kSoundNames) clips.push_back(ReadWav(kSoundDir / (name + ".ogg")).Samples);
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
    const std::vector<std::int16_t> s = ReadWav(kSoundDir / "Walk.ogg").Samples;
    ASSERT_GT(s.size(), 100u);
    auto at = [&](std::size_t i) { return static_cast<int>(s[i % s.size()]); };
    // Steps and slope changes between neighbours inside the clip: what "normal" looks like.
    std::vector<int> steps;
    int largestBend = 0;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        largestBend = std::max(largestBend, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
    std::sort(steps.begin(), steps.end());
    const int typicalStep = steps[steps.size() * 99 / 100];
    const std::size_t last = s.size() - 1;

    EXPECT_LE(std::abs(at(0)), 100);
    EXPECT_LE(std::abs(at(last)), 100);
    EXPECT_LE(std::abs(at(0) - at(last)), typicalStep) << "the seam jumps";
    // Slope on both sides of the seam: the loop's end flows into its start.
    const int bendAcrossSeam = std::abs(at(0) - 2 * at(last) + at(last - 1));
    const int bendAfterSeam = std::abs(at(1) - 2 * at(0) + at(last));
    EXPECT_LE(std::max(bendAcrossSeam, bendAfterSeam), std::max(largestBend / 4, 4)) << "the seam bends";
}

namespace sfx = SfxGen;

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Every clip of a sound: its first take and the ones after it.
std::vector<fs::path> TakesOf(const std::string& name) {
    std::vector<fs::path> takes{kSoundDir / (name + ".ogg")};
    for (int take = 2; fs::exists(kSoundDir / (name + "." + std::to_string(take) + ".ogg")); ++take)
        takes.push_back(kSoundDir / (name + "." + std::to_string(take) + ".ogg"));
    return takes;
}

double LoudnessOf(const std::string& name) {
    const Testing::DecodedOgg clip = Testing::DecodeOgg(kSoundDir / (name + ".ogg"));
    return sfx::Loudness::MomentaryMax(clip.Samples, clip.Rate);
}

const fs::path kParamDir = fs::path(BRACKENHOLT_SOURCE_DIR) / "content" / "sounds";

TEST(SoundContentTest, EveryTakeMeetsItsKindsLoudnessUnderTheCeilingWithoutDc) {
    const nlohmann::json targets = ReadJson(kParamDir / "mix" / "targets.json");
    const double ceiling = targets["ceiling"].get<double>();
    for (const std::string& name : kSoundNames) {
        const std::string kind = ReadJson(kParamDir / (name + ".json"))["kind"].get<std::string>();
        const double target = targets["kinds"][kind].get<double>();
        for (const fs::path& take : TakesOf(name)) {
            SCOPED_TRACE(take.filename().string());
            const Testing::DecodedOgg clip = Testing::DecodeOgg(take);
            ASSERT_FALSE(clip.Samples.empty());
            const double peak = sfx::Loudness::PeakDb(clip.Samples);
            // The encoder's rounding may lift a peak a little past where it was levelled.
            EXPECT_LE(peak, ceiling + 0.5);
            // Within a dB, the least step an ear tells: the encoder dims the brightest sounds
            // (Knife) by most of one, and a clip whose peak met the ceiling stops a little short.
            EXPECT_NEAR(sfx::Loudness::MomentaryMax(clip.Samples, clip.Rate), target, 1.0);
            EXPECT_LT(std::abs(sfx::Loudness::DcOffset(clip.Samples)), 0.001);
        }
    }
}

TEST(SoundContentTest, WhatMattersStandsAboveWhatPlaysMost) {
    struct Louder {
        const char* Name;
        const char* Than;
        double ByDb;
    };
    const std::vector<Louder> rows = {
        {"Hurt", "Coin", 6}, {"Die", "Exp", 6}, {"LevelUp", "Coin", 6}, {"AbilityLevelUp", "Exp", 6},
        {"Bomb", "Hit", 3},  {"Hit", "Coin", 1}, {"Knife", "Hit", -0.5}, {"Ball", "Hit", -0.5},
    };
    for (const Louder& row : rows)
        EXPECT_GE(LoudnessOf(row.Name) - LoudnessOf(row.Than), row.ByDb) << row.Name << " against " << row.Than;
}

TEST(SoundContentTest, FrequentSoundsHaveTakesThatDiffer) {
    for (const char* name : {"Hit", "Exp", "Coin", "EnemyDie", "Knife"}) {
        SCOPED_TRACE(name);
        const std::vector<fs::path> takes = TakesOf(name);
        EXPECT_GE(takes.size(), 3u);
        for (std::size_t i = 1; i < takes.size(); ++i)
            EXPECT_NE(ReadWav(takes[i]).Samples, ReadWav(takes[0]).Samples) << takes[i].filename();
    }
    Time time;
    ClipSoundPlayer player(std::make_unique<RecordingAudio>(time), time, kSoundDir.string());
    EXPECT_EQ(player.Takes("Hit"), static_cast<int>(TakesOf("Hit").size()));
}

// A phone's speaker gives little below about 400 Hz: the ball must sound above it.
TEST(SoundContentTest, BallSoundsWhereAPhonePlaysIt) {
    const Testing::DecodedOgg clip = Testing::DecodeOgg(kSoundDir / "Ball.ogg");
    ASSERT_FALSE(clip.Samples.empty());
    const std::size_t from = static_cast<std::size_t>(0.005 * clip.Rate);
    const std::size_t to = static_cast<std::size_t>(0.1 * clip.Rate);
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += (clip.Samples[i - 1] < 0) != (clip.Samples[i] < 0);
    const double hz = crossings / 2.0 / (static_cast<double>(to - from) / clip.Rate);
    EXPECT_GT(hz, 400) << "its pitch over the first 0.1 s";
}

// The synthesizer's own promises, on notes built to show the faults.
TEST(SfxSynthTest, NotesRiseWithoutAStepAndCarryNoDc) {
    struct Note {
        const char* Name;
        sfx::Waveform Wave;
        double Attack;
        double Punch;
        double Duty;
    };
    const std::vector<Note> notes = {
        {"a sine punched after a 2 ms attack", sfx::Waveform::Sine, 0.002, 0.5, 0.5},
        {"a sine punched with no attack", sfx::Waveform::Sine, 0, 1, 0.5},
        {"a triangle punched", sfx::Waveform::Triangle, 0.003, 0.8, 0.5},
        {"a narrow pulse", sfx::Waveform::Square, 0.01, 0, 0.2},
    };
    for (const Note& n : notes) {
        SCOPED_TRACE(n.Name);
        sfx::SfxParams p;
        p.Wave = n.Wave;
        p.Frequency = 300;
        p.Attack = n.Attack;
        p.Punch = n.Punch;
        p.Duty = n.Duty;
        p.Sustain = 0.05;
        p.Decay = 0.1;
        p.Volume = 0.5;
        const std::vector<float> s = sfx::SfxSynth::Render(p);
        EXPECT_LT(std::abs(sfx::Loudness::DcOffset(s)), 0.002);
        if (n.Wave == sfx::Waveform::Square) continue;  // its edges are steps by nature
        // The steepest a smooth wave of this pitch and peak can move in one sample.
        float peak = 0;
        for (float x : s) peak = std::max(peak, std::abs(x));
        const double slope = 2 * 3.14159265358979 * p.Frequency / sfx::SfxSynth::SampleRate * peak *
                             (n.Wave == sfx::Waveform::Triangle ? 2 / 3.14159265358979 : 1);
        double steepest = 0;
        for (std::size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, static_cast<double>(std::abs(s[i] - s[i - 1])));
        EXPECT_LE(steepest, slope * 1.25 + 1e-3) << "the envelope jumps";
        EXPECT_LT(std::abs(s.back()), 0.001) << "the clip ends on a step";
    }
}

}  // namespace
}  // namespace Brackenholt
