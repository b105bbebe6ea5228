/*
 * Encodes mono samples to an Ogg Vorbis stream in memory, then writes the bytes to disk in one go.
 * The encoder must be used in a fixed order: tags, headers, blocks of samples, and one empty block
 * to finish. Samples become Vorbis packets, packets are gathered into Ogg pages, and finished
 * pages are appended to the output string.
 */
#include "OggWriter.h"

#include <fmt/core.h>
#include <vorbis/vorbisenc.h>

#include <fstream>
#include <stdexcept>

namespace Brackenholt::SfxGen {
namespace {

// libvorbis's state in one place, cleared in reverse order of its making.
class Encoder {
public:
    Encoder(int sampleRate, float quality) {
        vorbis_info_init(&mInfo);
        if (vorbis_encode_init_vbr(&mInfo, 1, sampleRate, quality) != 0) {
            // The destructor does not run when a constructor throws, so the info has to be cleared
            // here.
            vorbis_info_clear(&mInfo);
            throw std::runtime_error(fmt::format("Vorbis cannot encode at {} Hz, quality {}", sampleRate, quality));
        }
        vorbis_comment_init(&mComment);
        vorbis_analysis_init(&mDsp, &mInfo);
        vorbis_block_init(&mDsp, &mBlock);
        ogg_stream_init(&mStream, 0x42484f4c);  // a fixed serial: the same song gives the same file
    }
    ~Encoder() {
        ogg_stream_clear(&mStream);
        vorbis_block_clear(&mBlock);
        vorbis_dsp_clear(&mDsp);
        vorbis_comment_clear(&mComment);
        vorbis_info_clear(&mInfo);
    }
    // The libvorbis structs own heap memory and point to one another, so a copy would free the
    // same memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void Tag(const char* key, const std::string& value) { vorbis_comment_add_tag(&mComment, key, value.c_str()); }

    // Tags added after this call would not reach the file. Flushing, instead of waiting for a full
    // page, makes the audio start on a new page, as the Vorbis format requires.
    void Headers(std::string& out) {
        ogg_packet id, comment, code;
        vorbis_analysis_headerout(&mDsp, &mComment, &id, &comment, &code);
        ogg_stream_packetin(&mStream, &id);
        ogg_stream_packetin(&mStream, &comment);
        ogg_stream_packetin(&mStream, &code);
        ogg_page page;
        while (ogg_stream_flush(&mStream, &page) != 0) Append(page, out);
    }
    // An empty block ends the stream.
    void Feed(const float* samples, int count, std::string& out) {
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&mDsp, count);
            for (int i = 0; i < count; ++i) buffer[0][i] = samples[i];
        }
        // A count of 0 tells libvorbis that the input has ended, so it can release the samples it
        // still holds.
        vorbis_analysis_wrote(&mDsp, count);
        // One call may yield no block or several, since the encoder buffers its input; each loop
        // has to run until it is drained.
        while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1) {
            vorbis_analysis(&mBlock, nullptr);
            vorbis_bitrate_addblock(&mBlock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&mDsp, &packet) == 1) {
                ogg_stream_packetin(&mStream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&mStream, &page) != 0) Append(page, out);
            }
        }
        ogg_page page;
        // pageout hands over a page only once enough data has gathered, so the last, partly filled
        // page has to be forced out.
        if (count == 0)
            while (ogg_stream_flush(&mStream, &page) != 0) Append(page, out);
    }

private:
    static void Append(const ogg_page& page, std::string& out) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }

    vorbis_info mInfo;
    vorbis_comment mComment;
    vorbis_dsp_state mDsp;
    vorbis_block mBlock;
    ogg_stream_state mStream;
};

}  // namespace

std::string OggWriter::Encode(const std::vector<float>& samples, int sampleRate, float quality, bool loop) {
    Encoder encoder(sampleRate, quality);
    if (loop) {
        encoder.Tag("LOOPSTART", "0");
        encoder.Tag("LOOPLENGTH", std::to_string(samples.size()));
    }
    std::string out;
    encoder.Headers(out);
    constexpr std::size_t kChunk = 4096;
    // 10000 samples go in as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < samples.size(); at += kChunk)
        encoder.Feed(samples.data() + at, static_cast<int>(std::min(kChunk, samples.size() - at)), out);
    encoder.Feed(nullptr, 0, out);
    return out;
}

void OggWriter::Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                      float quality, bool loop) {
    // Encoding comes before the file is opened, so a rejected rate or quality leaves an existing
    // file untouched.
    const std::string bytes = Encode(samples, sampleRate, quality, loop);
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, including one caused by a directory that could not be created
    // above.
    if (!out) throw std::runtime_error(fmt::format("{}: cannot write the file", path.string()));
}

}  // namespace Brackenholt::SfxGen
