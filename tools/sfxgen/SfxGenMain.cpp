// sfxgen: synthesizes one sound effect from its parameter file into an Ogg Vorbis or WAV file,
// as OUT's extension says (and one more file per extra take, OUT.2.ogg, OUT.3.ogg, ...),
// levelled to its kind's loudness target.
//   sfxgen PARAMS.json OUT.ogg|OUT.wav [--targets TARGETS.json]
//   sfxgen --measure FILE.wav...   prints loudness, peak, DC offset and length of each file
// Exit codes: 0 done, 1 the output could not be written, 2 usage error, 3 bad parameters.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Loudness.h"
#include "LoudnessTargets.h"
#include "OggWriter.h"
#include "SfxParams.h"
#include "SfxSynth.h"
#include "WavReader.h"
#include "WavWriter.h"

using namespace Brackenholt::SfxGen;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot read the file");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path TakePath(const std::filesystem::path& out, std::size_t take) {
    if (take == 0) return out;
    return out.parent_path() / (out.stem().string() + "." + std::to_string(take + 1) + out.extension().string());
}

// Short clips keep their attacks at this quality; below it the hits smear.
constexpr float kClipQuality = 0.4f;

void WriteClip(const std::filesystem::path& path, const std::vector<float>& samples) {
    if (path.extension() == ".ogg") {
        OggWriter::Write(path, samples, SfxSynth::SampleRate, kClipQuality, false);
    } else {
        WavWriter::Write(path, samples, SfxSynth::SampleRate);
    }
}

// Scales the clip to its kind's loudness; the ceiling wins over the target.
void Level(std::vector<float>& samples, double targetLufs, double ceilingDb) {
    const double loudness = Loudness::MomentaryMax(samples, SfxSynth::SampleRate);
    if (!std::isfinite(loudness)) return;
    double gainDb = targetLufs - loudness;
    gainDb = std::min(gainDb, ceilingDb - Loudness::PeakDb(samples));
    const float gain = static_cast<float>(std::pow(10.0, gainDb / 20));
    for (float& s : samples) s *= gain;
}

int Measure(int argc, char** argv) {
    std::printf("%-16s %9s %9s %9s %7s\n", "clip", "LUFS(M)", "peak dB", "DC", "seconds");
    for (int i = 2; i < argc; ++i) {
        try {
            const WavData wav = WavReader::Read(argv[i]);
            std::printf("%-16s %9.1f %9.1f %9.4f %7.3f\n", std::filesystem::path(argv[i]).stem().string().c_str(),
                        Loudness::MomentaryMax(wav.Samples, wav.SampleRate), Loudness::PeakDb(wav.Samples),
                        Loudness::DcOffset(wav.Samples),
                        static_cast<double>(wav.Samples.size()) / wav.SampleRate / wav.Channels);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "sfxgen: %s\n", e.what());
            return 3;
        }
    }
    return 0;
}

int Synthesize(const std::string& source, const std::filesystem::path& out, const std::string& targetsPath) {
    SfxParams params;
    LoudnessTargets targets;
    try {
        params = SfxParams::FromJson(ReadText(source), source);
        if (!targetsPath.empty()) targets = LoudnessTargets::FromJson(ReadText(targetsPath), targetsPath);
        if (!params.Kind.empty() && !targets.Kinds.count(params.Kind))
            throw std::runtime_error(source + ": kind: names no kind of " +
                                     (targetsPath.empty() ? std::string("the targets (none given)") : targetsPath));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 3;
    }
    std::size_t take = 0;
    try {
        for (; take < params.Variants.Count(); ++take) {
            SfxParams p = params;
            if (!params.Variants.PitchSteps.empty()) {
                p.Frequency *= std::exp2(params.Variants.PitchSteps[take] / 12);
                p.Seed += static_cast<std::uint32_t>(take) * 7919u;
            }
            std::vector<float> samples = SfxSynth::Render(p);
            if (!p.Kind.empty()) Level(samples, targets.Kinds.at(p.Kind), targets.CeilingDb);
            WriteClip(TakePath(out, take), samples);
        }
    } catch (const std::runtime_error& e) {
        std::error_code ignored;
        for (std::size_t i = 0; i <= take; ++i)
            std::filesystem::remove(TakePath(out, i), ignored);  // a half-written set would look up to date
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--measure") return Measure(argc, argv);
    const bool withTargets = argc == 5 && std::string(argv[3]) == "--targets";
    if (argc != 3 && !withTargets) {
        std::fprintf(stderr,
                     "usage: sfxgen PARAMS.json OUT.ogg|OUT.wav [--targets TARGETS.json] | sfxgen --measure FILE.wav...\n");
        return 2;
    }
    return Synthesize(argv[1], argv[2], withTargets ? argv[4] : "");
}
