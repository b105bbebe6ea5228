/*
 * Renders a parsed song into one mono buffer. The song's total steps fix the buffer's length; each
 * note becomes a set of synthesizer parameters, is rendered alone and is mixed in at its step.
 * Levelling comes last, because the loudness depends on how the notes add up.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cmath>

#include "sfxgen/Loudness.h"
#include "sfxgen/SfxSynth.h"

namespace Brackenholt::MusicGen {
namespace {

using SfxGen::SfxSynth;

// Rounds the time from the loop's start rather than adding up rounded step lengths, so rounding
// errors don't build up over a long song.
std::size_t SampleAt(const Song& song, int step) {
    return static_cast<std::size_t>(std::llround(step * song.StepSeconds() * SfxSynth::SampleRate));
}

SfxGen::SfxParams VoiceFor(const Song& song, const Note& note, std::uint32_t seed) {
    const Instrument& instrument = song.Instruments.at(note.Instrument);
    SfxGen::SfxParams p = instrument.Voice;
    if (note.Frequency > 0) {
        // Slides and arpeggios are written for the instrument's pitch; they follow the note.
        const double ratio = note.Frequency / p.Frequency;
        p.Frequency = note.Frequency;
        p.MinFrequency = std::clamp(p.MinFrequency * ratio, 20.0, 20000.0);
        p.MaxFrequency = std::clamp(p.MaxFrequency * ratio, 20.0, 20000.0);
    }
    // The attack counts towards the held time: two steps of 0.125 s less an attack of 0.05 s leave
    // 0.2 s of sustain.
    if (!instrument.Struck) p.Sustain = std::max(0.0, note.Steps * song.StepSeconds() - p.EffectiveAttack());
    p.Volume *= note.Level;
    p.Seed += seed;
    return p;
}

void Level(std::vector<float>& loop, const Song& song) {
    const double loudness = SfxGen::Loudness::Integrated(loop, SfxSynth::SampleRate);
    if (!std::isfinite(loudness)) return;
    // The smaller gain wins: a mix at -26 LUFS peaking at -4 dB needs 6 dB to reach -20, but a
    // ceiling of -1 allows 3, so it gets 3.
    const double gainDb =
        std::min(song.LoudnessLufs - loudness, song.CeilingDb - SfxGen::Loudness::PeakDb(loop));
    const float gain = static_cast<float>(std::pow(10.0, gainDb / 20));
    for (float& s : loop) s *= gain;
}

}  // namespace

std::size_t Sequencer::LoopSamples(const Song& song) { return SampleAt(song, song.TotalSteps); }

std::vector<float> Sequencer::Render(const Song& song) {
    std::vector<float> loop(LoopSamples(song), 0.0f);
    if (loop.empty()) return loop;
    std::uint32_t seed = 0;
    for (const Note& note : song.Notes) {
        const std::vector<float> sound = SfxSynth::Render(VoiceFor(song, note, seed++ * 2654435761u));
        const std::size_t start = SampleAt(song, note.Step);
        for (std::size_t i = 0; i < sound.size(); ++i) loop[(start + i) % loop.size()] += sound[i];
    }
    Level(loop, song);
    return loop;
}

}  // namespace Brackenholt::MusicGen
