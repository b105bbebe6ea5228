/*
 * Turns the JSON text of one sound effect into an SfxParams, or throws at the first thing wrong
 * with it. FromJson parses the text and looks up each key in a table of setters; a setter checks
 * its value, mostly through Reader, and stores it, while a key the table lacks is an error. Fields
 * the text leaves out keep their defaults from SfxParams. Rules that tie several fields together
 * wait for CheckWhole, which needs all the keys to be stored first.
 */
#include "SfxParams.h"

#include <fmt/core.h>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Brackenholt::SfxGen {
namespace {

using nlohmann::json;

// Being [[noreturn]] matters: callers use the value right after their check, as Wave does with
// found->second, and have no path for failure.
[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& why) {
    throw std::runtime_error(fmt::format("{}: {}: {}", source, field, why));
}

// Keeps the source name so that each check can report it. The field argument serves only the
// message, so callers pass the full path, such as repeat.pitchSteps[2].
class Reader {
public:
    explicit Reader(std::string source) : mSource(std::move(source)) {}

    double Number(const json& value, const std::string& field, double low, double high) const {
        if (!value.is_number()) Fail(mSource, field, "must be a number");
        double v = value.get<double>();
        // Both bounds are allowed values. NaN needs the isfinite test, since it compares false
        // with either bound and would otherwise pass.
        if (!std::isfinite(v) || v < low || v > high) Fail(mSource, field, fmt::format("must lie in [{}, {}]", low, high));
        return v;
    }
    // A cutoff is either 0 (filter off) or an audible frequency.
    double Cutoff(const json& value, const std::string& field) const {
        double v = Number(value, field, 0, 20000);
        // 10 Hz is also the floor to which NoteRenderer clamps a sweeping low-pass.
        if (v != 0 && v < 10) Fail(mSource, field, "must be 0 (off) or at least 10 Hz");
        return v;
    }
    Waveform Wave(const json& value) const {
        static const std::map<std::string, Waveform> names = {{"square", Waveform::Square},
                                                              {"saw", Waveform::Saw},
                                                              {"sine", Waveform::Sine},
                                                              {"triangle", Waveform::Triangle},
                                                              {"noise", Waveform::Noise}};
        // A value that is not a string is treated like an unknown name, so both give the same
        // message. Names match by exact case: "Sine" is refused.
        auto found = value.is_string() ? names.find(value.get<std::string>()) : names.end();
        if (found == names.end()) Fail(mSource, "wave", "must be one of square, saw, sine, triangle, noise");
        return found->second;
    }
    std::vector<ArpeggioStep> Arpeggio(const json& value) const {
        if (!value.is_array()) Fail(mSource, "arpeggio", "must be a list of {\"at\", \"semitones\"}");
        std::vector<ArpeggioStep> steps;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string field = fmt::format("arpeggio[{}]", i);
            const json& step = value[i];
            CheckKeys(step, field, {"at", "semitones"});
            // Must come before the reads below: operator[] on a const json does not insert a
            // missing key, and reading one is undefined.
            if (!step.contains("at") || !step.contains("semitones")) Fail(mSource, field, "needs \"at\" and \"semitones\"");
            ArpeggioStep s{Number(step["at"], field + ".at", 0, 10), Number(step["semitones"], field + ".semitones", -48, 48)};
            // ArpeggioAt takes the last step in list order whose time has passed, so times must
            // strictly rise. With steps at 0.1 and then 0.05, arpeggio[1] is refused. An empty
            // list is fine and means no arpeggio.
            if (!steps.empty() && s.At <= steps.back().At) Fail(mSource, field, "must come after the step before it");
            steps.push_back(s);
        }
        return steps;
    }
    RepeatPattern Repeat(const json& value) const {
        CheckKeys(value, "repeat", {"count", "period", "pitchSteps"});
        if (!value.contains("count") || !value.contains("period")) Fail(mSource, "repeat", "needs \"count\" and \"period\"");
        RepeatPattern r;
        // The range is checked before the cast, so the value fits an int. Starting at 1 keeps 0
        // free to mean "not repeated" in SfxParams.
        r.Count = static_cast<int>(Number(value["count"], "repeat.count", 1, 64));
        // The cast drops the fraction: 2.5 becomes 2, differs from the original and is refused,
        // while 3.0 passes.
        if (value["count"].get<double>() != r.Count) Fail(mSource, "repeat.count", "must be a whole number");
        r.Period = Number(value["period"], "repeat.period", 0.01, 5);
        if (value.contains("pitchSteps")) {
            const json& steps = value["pitchSteps"];
            // Leaving pitchSteps out means no shift; an empty list is an error instead of a second
            // way to say so.
            if (!steps.is_array() || steps.empty()) Fail(mSource, "repeat.pitchSteps", "must be a non-empty list of numbers");
            for (std::size_t i = 0; i < steps.size(); ++i)
                r.PitchSteps.push_back(Number(steps[i], fmt::format("repeat.pitchSteps[{}]", i), -24, 24));
        }
        return r;
    }
    VariantPattern Variants(const json& value) const {
        CheckKeys(value, "variants", {"pitchSteps"});
        // A missing list becomes a null value, which fails the array test below with the same
        // message. The conditional yields a temporary copy, kept alive by the const reference
        // until the function returns.
        const json& steps = value.contains("pitchSteps") ? value["pitchSteps"] : json();
        if (!steps.is_array() || steps.size() < 2 || steps.size() > 8)
            Fail(mSource, "variants.pitchSteps", "must list 2 to 8 pitch steps, one a take");
        VariantPattern v;
        for (std::size_t i = 0; i < steps.size(); ++i)
            v.PitchSteps.push_back(Number(steps[i], fmt::format("variants.pitchSteps[{}]", i), -12, 12));
        return v;
    }
    // Refuses misspelt or misplaced keys, which would otherwise be ignored and leave a default in
    // force. It checks only that keys are known, so callers test for required ones themselves.
    void CheckKeys(const json& object, const std::string& field, std::initializer_list<const char*> allowed) const {
        if (!object.is_object()) Fail(mSource, field, "must be an object");
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* key : allowed) known = known || it.key() == key;
            if (!known) Fail(mSource, field.empty() ? it.key() : field + "." + it.key(), "unknown field");
        }
    }

private:
    std::string mSource;
};

void CheckWhole(const SfxParams& p, const std::string& source) {
    // Uses the raw attack: EffectiveAttack never drops below 1 ms, so with it an all-zero note
    // would pass.
    if (p.Attack + p.Sustain + p.Decay <= 0) Fail(source, "attack/sustain/decay", "the note must last longer than 0 s");
    // NoteRenderer hands these two to std::clamp as its bounds, which is undefined when the lower
    // exceeds the upper.
    if (p.MinFrequency > p.MaxFrequency) Fail(source, "minFrequency", "must not exceed maxFrequency");
    // Everything below applies to loops only; a count of 0 is a sound played once.
    if (p.Repeat.Count == 0) return;
    // Each loop step must rise from silence and fall back into it, or the seam clicks.
    if (p.Attack <= 0) Fail(source, "attack", "a repeated note must fade in (attack > 0)");
    if (p.Variants.Count() > 1) Fail(source, "variants", "a loop has no takes: it plays on and on");
    // RenderLoop starts a new note every period and would cut off a longer one. Attack 0.01,
    // sustain 0.1 and decay 0.1 make 0.21 s, so a period of 0.2 is refused.
    if (p.NoteSeconds() > p.Repeat.Period) Fail(source, "repeat.period", "must hold the whole note (attack + sustain + decay)");
}

}  // namespace

SfxParams SfxParams::FromJson(const std::string& text, const std::string& source) {
    // With false as the third argument, bad syntax gives a discarded value instead of the
    // library's own exception, so the error can name the source.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) Fail(source, "(file)", "is not valid JSON");
    Reader r(source);
    SfxParams p;
    using Setter = std::function<void(const json&)>;
    // The setters capture p, r and source by reference, so the table must not outlive this call. A
    // new field needs an entry here, or files that use it are refused as having an unknown field.
    const std::map<std::string, Setter> setters = {
        {"comment", [&](const json& v) { if (!v.is_string()) Fail(source, "comment", "must be a string"); }},
        {"wave", [&](const json& v) { p.Wave = r.Wave(v); }},
        {"duty", [&](const json& v) { p.Duty = r.Number(v, "duty", 0.01, 0.99); }},
        {"dutySweep", [&](const json& v) { p.DutySweep = r.Number(v, "dutySweep", -10, 10); }},
        {"attack", [&](const json& v) { p.Attack = r.Number(v, "attack", 0, 10); }},
        {"sustain", [&](const json& v) { p.Sustain = r.Number(v, "sustain", 0, 10); }},
        {"punch", [&](const json& v) { p.Punch = r.Number(v, "punch", 0, 1); }},
        {"decay", [&](const json& v) { p.Decay = r.Number(v, "decay", 0, 10); }},
        {"frequency", [&](const json& v) { p.Frequency = r.Number(v, "frequency", 20, 20000); }},
        {"minFrequency", [&](const json& v) { p.MinFrequency = r.Number(v, "minFrequency", 20, 20000); }},
        {"maxFrequency", [&](const json& v) { p.MaxFrequency = r.Number(v, "maxFrequency", 20, 20000); }},
        {"slide", [&](const json& v) { p.Slide = r.Number(v, "slide", -100, 100); }},
        {"deltaSlide", [&](const json& v) { p.DeltaSlide = r.Number(v, "deltaSlide", -1000, 1000); }},
        {"vibratoDepth", [&](const json& v) { p.VibratoDepth = r.Number(v, "vibratoDepth", 0, 24); }},
        {"vibratoRate", [&](const json& v) { p.VibratoRate = r.Number(v, "vibratoRate", 0, 100); }},
        {"arpeggio", [&](const json& v) { p.Arpeggio = r.Arpeggio(v); }},
        {"lowPass", [&](const json& v) { p.LowPass = r.Cutoff(v, "lowPass"); }},
        {"lowPassSweep", [&](const json& v) { p.LowPassSweep = r.Number(v, "lowPassSweep", -100, 100); }},
        {"resonance", [&](const json& v) { p.Resonance = r.Number(v, "resonance", 0, 1); }},
        {"highPass", [&](const json& v) { p.HighPass = r.Cutoff(v, "highPass"); }},
        {"volume", [&](const json& v) { p.Volume = r.Number(v, "volume", 0, 1); }},
        {"seed", [&](const json& v) {
             // Negative numbers and anything written with a fraction, even 1.0, are not unsigned
             // integers here. The size is tested at 64 bits because narrowing first would wrap
             // 4294967296 to 0.
             if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xffffffffu)
                 Fail(source, "seed", "must be a whole number from 0 to 4294967295");
             p.Seed = v.get<std::uint32_t>();
         }},
        {"repeat", [&](const json& v) { p.Repeat = r.Repeat(v); }},
        {"variants", [&](const json& v) { p.Variants = r.Variants(v); }},
        {"kind", [&](const json& v) {
             // An empty name is refused because an empty Kind already stands for a sound that
             // keeps its Volume.
             if (!v.is_string() || v.get<std::string>().empty()) Fail(source, "kind", "must name a kind of sound");
             p.Kind = v.get<std::string>();
         }},
    };
    if (!doc.is_object()) Fail(source, "(file)", "must hold one JSON object");
    // Setters run in the order the json object yields its keys, so none may depend on another
    // field being set already.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto setter = setters.find(it.key());
        if (setter == setters.end()) Fail(source, it.key(), "unknown field");
        setter->second(it.value());
    }
    CheckWhole(p, source);
    return p;
}

}  // namespace Brackenholt::SfxGen
