// sfxgen: synthesizes one sound effect from its parameter file into a WAV file.
// Exit codes: 0 done, 1 the output could not be written, 2 usage error, 3 bad parameters.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "SfxParams.h"
#include "SfxSynth.h"
#include "WavWriter.h"

using namespace Brackenholt::SfxGen;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxgen PARAMS.json OUT.wav\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::filesystem::path out = argv[2];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sfxgen: %s: cannot read the file\n", source.c_str());
        return 3;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SfxParams params;
    try {
        params = SfxParams::FromJson(text, source);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 3;
    }
    try {
        WavWriter::Write(out, SfxSynth::Render(params), SfxSynth::SampleRate);
    } catch (const std::runtime_error& e) {
        std::error_code ignored;
        std::filesystem::remove(out, ignored);  // a half-written file would look up to date
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
