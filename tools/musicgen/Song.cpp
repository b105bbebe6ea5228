/*
 * Turns a song's JSON text into a flat list of notes with absolute steps. Instruments are read
 * first, because tracks are checked against their names; each pattern is then parsed once into
 * notes counted from its own start, and the order list copies those notes into the song, shifted
 * by the steps already laid down. Any mistake in the text ends the parse with an exception that
 * names the file and the field, so a Song that is returned has at least one step.
 */
#include "Song.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace Brackenholt::MusicGen {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& why) {
    throw std::runtime_error(fmt::format("{}: {}: {}", source, field, why));
}

// Both bounds are allowed values. The type test must come first: get<double>() on a string throws
// the JSON library's own exception, which is not a std::runtime_error and carries neither the
// source nor the field.
double Number(const json& v, const std::string& source, const std::string& field, double low, double high) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low || v.get<double>() > high)
        Fail(source, field, fmt::format("must be a number in [{}, {}]", low, high));
    return v.get<double>();
}

Instrument ParseInstrument(const json& v, const std::string& source, const std::string& name) {
    const std::string field = "instruments." + name;
    if (!v.is_object()) Fail(source, field, "must be an object of synthesizer parameters");
    for (const char* forbidden : {"repeat", "variants", "kind"})
        if (v.contains(forbidden)) Fail(source, field + "." + forbidden, "has no meaning in a song");
    Instrument instrument;
    try {
        // The synthesizer's parser takes text, so the object is written out again. It is given the
        // field path as its source, which is why the file's name is put in front of its message
        // below.
        instrument.Voice = SfxGen::SfxParams::FromJson(v.dump(), field);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    // The key's presence decides, not its value: a "sustain" of 0 also makes the voice struck.
    instrument.Struck = v.contains("sustain");
    return instrument;
}

// One track of a pattern: a token a step. A note name or "x"/"X" (the instrument's own pitch,
// soft or full) strikes, "-" holds what sounds, "." is silence; "|" marks bars for the reader.
int ParseTrack(const std::string& text, const std::string& instrument, int firstStep, std::vector<Note>& notes,
               const std::string& source, const std::string& field) {
    // For example, "C4 - | . x" is four steps: C4 at step 0 held for 2, silence at step 2, and a
    // soft hit at step 3. A "-" with nothing sounding still takes up its step.
    std::istringstream in(text);
    std::string token;
    int step = 0;
    // Points into the notes vector, so the next push_back may invalidate it; it is set again right
    // after each one and must not be kept across other insertions.
    Note* held = nullptr;
    while (in >> token) {
        if (token == "|") continue;
        if (token == "-") {
            if (held) ++held->Steps;
        } else if (token == ".") {
            held = nullptr;
        } else {
            Note note{instrument, firstStep + step, 1, 0, 1};
            if (token == "x") {
                note.Level = 0.6;
            } else if (token != "X") {
                note.Frequency = Song::NoteFrequency(token);
                if (note.Frequency <= 0) Fail(source, field, fmt::format("step {}: \"{}\" is no note", step + 1, token));
            }
            notes.push_back(note);
            held = &notes.back();
        }
        ++step;
    }
    return step;
}

// The pattern's length in steps.
int ParsePattern(Song& song, const json& pattern, const std::string& name, std::vector<Note>& notes,
                  const std::string& source) {
    if (!pattern.is_object() || pattern.empty()) Fail(source, "patterns." + name, "must map instruments to tracks");
    // -1 means that no track has been read yet. A blank track has length 0, which still has to
    // match the others, so a blank track beside one of 16 steps is an error rather than being
    // ignored.
    int length = -1;
    for (auto track = pattern.begin(); track != pattern.end(); ++track) {
        const std::string field = "patterns." + name + "." + track.key();
        // "pad.2" is a second track of "pad": how a voice plays chords.
        const std::string instrument = track.key().substr(0, track.key().find('.'));
        if (!song.Instruments.count(instrument)) Fail(source, field, "names no instrument");
        if (!track.value().is_string()) Fail(source, field, "must be a string of steps");
        std::vector<Note> trackNotes;
        const int steps = ParseTrack(track.value().get<std::string>(), instrument, 0, trackNotes, source, field);
        if (length >= 0 && steps != length)
            Fail(source, field, fmt::format("has {} steps where the pattern's other tracks have {}", steps, length));
        length = steps;
        notes.insert(notes.end(), trackNotes.begin(), trackNotes.end());
    }
    if (length <= 0) Fail(source, "patterns." + name, "has no steps");
    return length;
}

}  // namespace

// Works through the MIDI note number, in which A4 is 69 and each semitone multiplies the frequency
// by 2^(1/12). "Bb5" gives 11 - 1 = 10 semitones, then 12 * 6 + 10 = 82, or about 932.3 Hz. The
// octave is a single digit that must end the name, so "C10" and "A#" return 0. "Cb4" goes down to
// 59, the same note as B3.
double Song::NoteFrequency(const std::string& name) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return 0;
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

Song Song::FromJson(const std::string& text, const std::string& source) {
    // With exceptions turned off, bad JSON comes back as a discarded value, so syntax errors are
    // reported through Fail like the others.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Fail(source, "(file)", "must hold one JSON object");
    Song song;
    static const std::vector<std::string> kKeys = {"comment",  "tempo",       "stepsPerBeat", "loudness",
                                                   "ceiling",  "instruments", "patterns",     "order", "quality"};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (std::find(kKeys.begin(), kKeys.end(), it.key()) == kKeys.end()) Fail(source, it.key(), "unknown field");
    for (const char* required : {"tempo", "instruments", "patterns", "order"})
        if (!doc.contains(required)) Fail(source, required, "is missing");
    song.Tempo = Number(doc["tempo"], source, "tempo", 30, 300);
    if (doc.contains("stepsPerBeat")) song.StepsPerBeat = static_cast<int>(Number(doc["stepsPerBeat"], source, "stepsPerBeat", 1, 8));
    if (doc.contains("loudness")) song.LoudnessLufs = Number(doc["loudness"], source, "loudness", -40, -6);
    if (doc.contains("ceiling")) song.CeilingDb = Number(doc["ceiling"], source, "ceiling", -20, 0);
    if (doc.contains("quality")) song.Quality = Number(doc["quality"], source, "quality", -0.1, 1);
    if (!doc["instruments"].is_object() || doc["instruments"].empty()) Fail(source, "instruments", "must name instruments");
    for (auto it = doc["instruments"].begin(); it != doc["instruments"].end(); ++it)
        song.Instruments[it.key()] = ParseInstrument(it.value(), source, it.key());
    if (!doc["patterns"].is_object()) Fail(source, "patterns", "must be an object of patterns");
    std::map<std::string, std::pair<std::vector<Note>, int>> patterns;
    // Every pattern is parsed and checked, including those the order never plays.
    for (auto it = doc["patterns"].begin(); it != doc["patterns"].end(); ++it) {
        std::vector<Note> notes;
        const int length = ParsePattern(song, it.value(), it.key(), notes, source);
        patterns[it.key()] = {notes, length};
    }
    const json& order = doc["order"];
    if (!order.is_array() || order.empty()) Fail(source, "order", "must list patterns");
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string field = fmt::format("order[{}]", i);
        if (!order[i].is_string() || !patterns.count(order[i].get<std::string>())) Fail(source, field, "names no pattern");
        const auto& [notes, length] = patterns[order[i].get<std::string>()];
        // Notes are copied by value, so a pattern can be listed again with its own steps
        // unchanged. With two 16-step patterns in the order, a note at step 3 of the second lands
        // at step 19.
        for (Note n : notes) {
            n.Step += song.TotalSteps;
            song.Notes.push_back(n);
        }
        song.TotalSteps += length;
    }
    return song;
}

}  // namespace Brackenholt::MusicGen
