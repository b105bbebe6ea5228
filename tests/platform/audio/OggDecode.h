#pragma once
// Decodes a built Ogg Vorbis file as any player would (libvorbisfile), for the sound tests.
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Brackenholt::Testing {

struct DecodedOgg {
    int Rate = 0;
    int Channels = 0;
    long LoopLength = -1;        // the LOOPLENGTH tag, -1 without one
    std::vector<float> Samples;  // the first channel; empty when the file is unreadable
};

inline DecodedOgg DecodeOgg(const std::filesystem::path& path) {
    DecodedOgg d;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return d;
    const vorbis_info* info = ov_info(&file, -1);
    d.Rate = static_cast<int>(info->rate);
    d.Channels = info->channels;
    if (const char* tag = vorbis_comment_query(ov_comment(&file, -1), "LOOPLENGTH", 0)) d.LoopLength = std::atol(tag);
    float** pcm = nullptr;
    int section = 0;
    for (long n; (n = ov_read_float(&file, &pcm, 4096, &section)) > 0;) d.Samples.insert(d.Samples.end(), pcm[0], pcm[0] + n);
    ov_clear(&file);
    return d;
}

}  // namespace Brackenholt::Testing
