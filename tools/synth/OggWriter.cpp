/*
 * Encodes interleaved float samples with libvorbis and writes them to disk as a single Ogg stream.
 * Header packets go out first, then the samples in chunks; after each chunk the finished blocks
 * become packets, and the packets collect into pages for the file. All steps share one Encoder,
 * whose destructor cleans up on every return, and each failure gives a message that starts with
 * the path.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace synth {

namespace {

constexpr int kSerialNumber = 0x41524348;
constexpr long kFramesPerWrite = 4096;

// The encoder's state, released in reverse order of set-up whatever happens.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are initialised; before that the destructor clears only
    // comment and info, as when the settings are refused.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// Header and body are separate buffers that belong to the stream, so both are written before the
// stream is used again.
bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
               static_cast<std::size_t>(page.body_len);
}

// Encodes what the analysis has buffered and writes every finished page.
bool Drain(Encoder& encoder, std::FILE* file) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
        // Null because the packet is fetched through the bitrate calls below.
        vorbis_analysis(&encoder.block, nullptr);
        vorbis_bitrate_addblock(&encoder.block);
        while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1) {
            ogg_stream_packetin(&encoder.stream, &packet);
            // Yields a page only when enough data has gathered, so packets can wait in the stream
            // until a later call.
            while (ogg_stream_pageout(&encoder.stream, &page) != 0) {
                if (!WritePage(file, page)) return false;
            }
        }
    }
    return true;
}

}  // namespace

OggWriteResult WriteOggVorbis(const std::string& path, std::span<const float> interleaved,
                              int channels, int sampleRate, float quality) {
    Encoder encoder;
    if (vorbis_encode_init_vbr(&encoder.info, channels, sampleRate, quality) != 0)
        return {path + ": the encoder does not take this rate, channel count or quality"};
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    ogg_stream_init(&encoder.stream, kSerialNumber);
    encoder.analysing = true;

    // Opened after the encoder has accepted the settings, because "wb" empties an existing file.
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"),
                                                                  &std::fclose);
    if (!file) return {path + ": cannot be written"};

    // The three headers, alone on their pages, before any sound.
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments,
                              &codebooks);
    ogg_stream_packetin(&encoder.stream, &identification);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    ogg_page page;
    // Flush forces out part-filled pages, where pageout would hold the headers back and let sound
    // share their last page.
    while (ogg_stream_flush(&encoder.stream, &page) != 0) {
        if (!WritePage(file.get(), page)) return {path + ": could not write all of it"};
    }

    // A trailing incomplete frame is dropped: 7 floats in 2 channels make 3 frames.
    const auto frames = static_cast<long>(interleaved.size() / static_cast<std::size_t>(channels));
    for (long done = 0; done < frames; done += kFramesPerWrite) {
        // 10000 frames go in as 4096, 4096 and 1808.
        const long count = std::min(kFramesPerWrite, frames - done);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = interleaved[static_cast<std::size_t>((done + i) * channels + c)];
        }
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        if (!Drain(encoder, file.get())) return {path + ": could not write all of it"};
    }
    // Marks the last packet, which also makes pageout release the final short page.
    vorbis_analysis_wrote(&encoder.dsp, 0);  // the end of the stream
    // Flushed here because the result of the closing fclose is discarded, and a full disk may show
    // only now.
    if (!Drain(encoder, file.get()) || std::fflush(file.get()) != 0)
        return {path + ": could not write all of it"};
    return {};
}

}  // namespace synth
