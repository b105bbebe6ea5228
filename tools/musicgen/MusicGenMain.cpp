// musicgen: plays a song's score on the effect synthesizer and writes it as a looping Ogg
// Vorbis file; --wav also writes the loop uncompressed, for listening and measuring.
//   musicgen SONG.json OUT.ogg [--wav OUT.wav]
// Exit codes: 0 done, 1 the output could not be written, 2 usage error, 3 a bad song.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Sequencer.h"
#include "Song.h"
#include "sfxgen/OggWriter.h"
#include "sfxgen/SfxSynth.h"
#include "sfxgen/WavWriter.h"

using namespace Brackenholt;

int main(int argc, char** argv) {
    const bool withWav = argc == 5 && std::string(argv[3]) == "--wav";
    if (argc != 3 && !withWav) {
        std::fprintf(stderr, "usage: musicgen SONG.json OUT.ogg [--wav OUT.wav]\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::filesystem::path out = argv[2];
    MusicGen::Song song;
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw std::runtime_error(source + ": cannot read the file");
        song = MusicGen::Song::FromJson(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), source);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "musicgen: %s\n", e.what());
        return 3;
    }
    try {
        const std::vector<float> loop = MusicGen::Sequencer::Render(song);
        SfxGen::OggWriter::Write(out, loop, SfxGen::SfxSynth::SampleRate, static_cast<float>(song.Quality), true);
        if (withWav) SfxGen::WavWriter::Write(argv[4], loop, SfxGen::SfxSynth::SampleRate);
    } catch (const std::runtime_error& e) {
        std::error_code ignored;
        std::filesystem::remove(out, ignored);  // a half-written file would look up to date
        std::fprintf(stderr, "musicgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
