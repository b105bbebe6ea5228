#pragma once

#include <map>
#include <string>
#include <vector>

#include "sfxgen/SfxParams.h"

namespace Brackenholt::MusicGen {

/// A voice of the song: the synthesizer's parameters for each of its notes. A voice with its
/// own "sustain" is struck (drums, plucks: every note lasts as long); one without holds each
/// note as long as the score does.
struct Instrument {
    SfxGen::SfxParams Voice;
    bool Struck = false;
};

/// One note of the score, in steps from the start of the loop.
struct Note {
    std::string Instrument;
    int Step = 0;
    int Steps = 1;          // held length
    double Frequency = 0;   // Hz; 0 plays the instrument's own pitch
    double Level = 1;
};

/// A loop composed as data: instruments, patterns of notes written one token a step, and
/// the order the patterns play in. The score's last step leads back to its first.
struct Song {
    double Tempo = 120;  // beats per minute
    int StepsPerBeat = 4;
    double LoudnessLufs = -20;
    double CeilingDb = -1;
    double Quality = 0;  // Vorbis quality of the built file
    std::map<std::string, Instrument> Instruments;
    std::vector<Note> Notes;
    int TotalSteps = 0;

    double StepSeconds() const { return 60.0 / Tempo / StepsPerBeat; }

    /// Parses and checks a song's text; throws std::runtime_error naming `source` and the
    /// field at fault.
    static Song FromJson(const std::string& text, const std::string& source);
    /// The frequency of a note name such as "C4", "F#3" or "Bb5" (A4 = 440 Hz); 0 when it
    /// is none.
    static double NoteFrequency(const std::string& name);
};

}  // namespace Brackenholt::MusicGen
