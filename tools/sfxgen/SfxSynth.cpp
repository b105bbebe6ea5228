#include "SfxSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Brackenholt::SfxGen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = SfxSynth::SampleRate;
// Sub-samples per output sample: the raw waveforms alias badly without them.
constexpr int kOversample = 8;

// xorshift32: the same seed gives the same noise on every machine.
class Noise {
public:
    // A xorshift state of 0 would stay 0 for good, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : mState(seed ? seed : 0x6d2b79f5u) {}
    double Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The state runs from 1 to 4294967295, which this maps to just above -1 up to 1.
        return static_cast<double>(mState) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t mState;
};

class Oscillator {
public:
    // The first fill gives noise its values before the phase has wrapped for the first time.
    Oscillator(Waveform wave, std::uint32_t seed) : mWave(wave), mNoise(seed) { Refill(); }

    double Next(double frequency, double duty) {
        double sum = 0;
        const double step = frequency / (kRate * kOversample);
        for (int i = 0; i < kOversample; ++i) {
            mPhase += step;
            if (mPhase >= 1) {
                // Keeps the phase in [0, 1), which Shape relies on. Pitch caps the frequency at
                // 0.49 of the rate, so a step is at most 0.06125 and a wrap passes one period at
                // most.
                mPhase -= std::floor(mPhase);
                if (mWave == Waveform::Noise) Refill();
            }
            sum += Shape(duty);
        }
        return sum / kOversample;
    }

private:
    double Shape(double duty) const {
        switch (mWave) {
            // Less the pulse's mean: a narrow pulse otherwise carries a DC offset of 1 - 2 duty.
            case Waveform::Square: return (mPhase < duty ? 1.0 : -1.0) - (2 * duty - 1);
            case Waveform::Saw: return 1.0 - 2.0 * mPhase;
            case Waveform::Sine: return std::sin(2 * kPi * mPhase);
            case Waveform::Triangle: return mPhase < 0.5 ? 4 * mPhase - 1 : 3 - 4 * mPhase;
            case Waveform::Noise: return mBuffer[std::min<std::size_t>(31, static_cast<std::size_t>(mPhase * 32))];
        }
        return 0;
    }
    // Noise holds 32 values per period, so its pitch sets how bright it sounds.
    void Refill() {
        for (double& v : mBuffer) v = mNoise.Next();
    }

    Waveform mWave;
    Noise mNoise;
    double mPhase = 0;
    std::array<double, 32> mBuffer{};
};

// Carried from note to note (and round the loop), so a filter tail never jumps.
struct FilterState {
    double Low = 0;
    double Band = 0;
    double HighIn = 0;
    double HighOut = 0;
    double DcIn = 0;
    double DcOut = 0;
};

// A one-pole high-pass at 20 Hz: what DC the waveforms and filters leave must not reach the
// mix, where it eats headroom and thumps when a clip starts or stops.
constexpr double kDcPole = 1 - 2 * kPi * 20 / kRate;

// The attack rises all the way to the punch, which falls back over the sustain: a level that
// jumped at the sustain's start would click.
double Envelope(const SfxParams& p, double t) {
    const double attack = p.EffectiveAttack();
    if (t < attack) return t / attack * (1 + p.Punch);
    t -= attack;
    if (t < p.Sustain) return 1 + (1 - t / p.Sustain) * p.Punch;
    t -= p.Sustain;
    if (t < p.Decay) return 1 - t / p.Decay;
    return 0;
}

double ArpeggioAt(const SfxParams& p, double t) {
    double semitones = 0;
    for (const ArpeggioStep& s : p.Arpeggio)
        if (t >= s.At) semitones = s.Semitones;
    return semitones;
}

class NoteRenderer {
public:
    NoteRenderer(const SfxParams& p, double shift, std::uint32_t seed)
        : mP(p), mShift(shift), mOsc(p.Wave, seed), mFrequency(p.Frequency), mSlide(p.Slide), mDuty(p.Duty),
          mCutoff(p.LowPass) {}

    // One output sample of the note at sample index n; the filters also run over the silence after it.
    double Sample(std::size_t n, FilterState& f) {
        const double t = static_cast<double>(n) / kRate;
        double x = 0;
        const double env = Envelope(mP, t);
        // Once the envelope is 0 the oscillator rests, but the filter is still fed zeros so that
        // its tail can ring out.
        if (env > 0) x = mOsc.Next(Pitch(t), mDuty) * env;
        Advance();
        return Filter(x, f) * mP.Volume;
    }

private:
    double Pitch(double t) const {
        const double vibrato = mP.VibratoDepth * std::sin(2 * kPi * mP.VibratoRate * t);
        const double f = mFrequency * std::exp2((mShift + ArpeggioAt(mP, t) + vibrato) / 12);
        return std::clamp(f, 20.0, kRate * 0.49);
    }
    void Advance() {
        mFrequency = std::clamp(mFrequency * std::exp2(mSlide / kRate), mP.MinFrequency, mP.MaxFrequency);
        mSlide += mP.DeltaSlide / kRate;
        mDuty = std::clamp(mDuty + mP.DutySweep / kRate, 0.02, 0.98);
        if (mP.LowPass > 0) mCutoff = std::clamp(mCutoff * std::exp2(mP.LowPassSweep / kRate), 10.0, kRate / 6);
    }
    double Filter(double x, FilterState& f) const {
        if (mP.LowPass > 0) {
            // State-variable low-pass; a cutoff at most a sixth of the rate keeps it stable.
            const double g = 2 * std::sin(kPi * std::min(mCutoff, kRate / 6) / kRate);
            const double damping = std::sqrt(2.0) - mP.Resonance * (std::sqrt(2.0) - 0.3);
            f.Low += g * f.Band;
            const double high = x - f.Low - damping * f.Band;
            f.Band += g * high;
            x = f.Low;
        }
        if (mP.HighPass > 0) {
            const double rc = 1 / (2 * kPi * mP.HighPass);
            const double a = rc / (rc + 1 / kRate);
            f.HighOut = a * (f.HighOut + x - f.HighIn);
            f.HighIn = x;
            x = f.HighOut;
        }
        const double blocked = x - f.DcIn + kDcPole * f.DcOut;
        f.DcIn = x;
        f.DcOut = blocked;
        return blocked;
    }

    const SfxParams& mP;
    double mShift;
    Oscillator mOsc;
    double mFrequency;
    double mSlide;
    double mDuty;
    double mCutoff;
};

std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Punch and resonance can lift a sample above 1: a punch of 1 at full volume reaches 2.
float Clip(double x) { return static_cast<float>(std::clamp(x, -1.0, 1.0)); }

std::vector<float> RenderOnce(const SfxParams& p) {
    std::vector<float> out(Samples(p.NoteSeconds()));
    FilterState filter;
    NoteRenderer note(p, 0, p.Seed);
    for (std::size_t n = 0; n < out.size(); ++n) out[n] = Clip(note.Sample(n, filter));
    // The filters' tails are cut where the clip ends: let them down to zero, not off a step.
    const std::size_t fade = std::min(out.size(), Samples(0.004));
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

// Two passes round the loop: the first leaves the filters in the state the loop's end hands
// to its start, the second is kept.
std::vector<float> RenderLoop(const SfxParams& p) {
    const RepeatPattern& r = p.Repeat;
    // Rounded once to whole samples, so every note starts at an exact multiple of it.
    const std::size_t period = Samples(r.Period);
    std::vector<float> out(period * static_cast<std::size_t>(r.Count));
    FilterState filter;
    for (int pass = 0; pass < 2; ++pass) {
        for (int step = 0; step < r.Count; ++step) {
            const double shift = r.PitchSteps.empty() ? 0 : r.PitchSteps[static_cast<std::size_t>(step) % r.PitchSteps.size()];
            // The seed depends on the step alone, so noise differs between notes but both passes
            // play the same ones, and only the filter state carried in differs.
            NoteRenderer note(p, shift, p.Seed + static_cast<std::uint32_t>(step) * 0x9e3779b9u);
            for (std::size_t n = 0; n < period; ++n) {
                const float s = Clip(note.Sample(n, filter));
                if (pass == 1) out[static_cast<std::size_t>(step) * period + n] = s;
            }
        }
    }
    return out;
}

}  // namespace

std::vector<float> SfxSynth::Render(const SfxParams& params) {
    return params.Repeat.Count > 0 ? RenderLoop(params) : RenderOnce(params);
}

}  // namespace Brackenholt::SfxGen
