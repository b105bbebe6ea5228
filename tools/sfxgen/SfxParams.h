#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brackenholt::SfxGen {

enum class Waveform { Square, Saw, Sine, Triangle, Noise };

/// From this time on the note sounds this many semitones above the slid pitch.
struct ArpeggioStep {
    double At = 0;
    double Semitones = 0;
};

/// Repeats the note as a seamless loop: Count notes, one every Period seconds, the n-th one
/// shifted by PitchSteps[n % size] semitones.
struct RepeatPattern {
    int Count = 0;
    double Period = 0;
    std::vector<double> PitchSteps;
};

/// Takes of one sound that differ a little, so that a sound heard many times a second does not
/// repeat one sample: take n is shifted by PitchSteps[n] semitones and draws its own noise.
struct VariantPattern {
    std::vector<double> PitchSteps;
    std::size_t Count() const { return PitchSteps.empty() ? 1 : PitchSteps.size(); }
};

/// One sound effect's parameters; times in seconds, pitches in Hz, slides in octaves per second.
struct SfxParams {
    Waveform Wave = Waveform::Square;
    double Duty = 0.5;
    double DutySweep = 0;  // duty change per second
    double Attack = 0;
    double Sustain = 0.1;
    double Punch = 0;  // extra loudness the attack rises to, falling back over the sustain
    double Decay = 0.1;
    double Frequency = 440;
    double MinFrequency = 20;
    double MaxFrequency = 20000;
    double Slide = 0;
    double DeltaSlide = 0;        // octaves per second, per second
    double VibratoDepth = 0;      // semitones
    double VibratoRate = 0;       // Hz
    std::vector<ArpeggioStep> Arpeggio;
    double LowPass = 0;           // cutoff in Hz; 0 leaves the sound unfiltered
    double LowPassSweep = 0;      // octaves per second
    double Resonance = 0;         // 0..1
    double HighPass = 0;          // cutoff in Hz; 0 is off
    double Volume = 0.5;
    std::uint32_t Seed = 1;
    RepeatPattern Repeat;
    VariantPattern Variants;
    std::string Kind;  // names the loudness target the clip is levelled to; empty keeps Volume

    /// At least a millisecond: a note that starts with a step clicks.
    double EffectiveAttack() const { return Attack < kMinAttack ? kMinAttack : Attack; }
    static constexpr double kMinAttack = 0.001;

    /// Parses and checks a parameter file's text; throws std::runtime_error naming `source`
    /// and the offending field.
    static SfxParams FromJson(const std::string& text, const std::string& source);
    /// Seconds of one note's envelope.
    double NoteSeconds() const { return EffectiveAttack() + Sustain + Decay; }
};

}  // namespace Brackenholt::SfxGen
