#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "content/sound_synth.h"

namespace Vialora::Content {
namespace {

// libvorbis keeps its state in C structs that must be cleared in the reverse order of set-up,
// also when the encoder gives up half way.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    int stage = 0;

    ~VorbisEncoder() {
        if (stage >= 5) ogg_stream_clear(&stream);
        if (stage >= 4) vorbis_block_clear(&block);
        if (stage >= 3) vorbis_dsp_clear(&dsp);
        if (stage >= 2) vorbis_comment_clear(&comment);
        if (stage >= 1) vorbis_info_clear(&info);
    }
};

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const Samples& samples, float quality) {
    auto e = std::make_unique<VorbisEncoder>();
    vorbis_info_init(&e->info);
    e->stage = 1;
    if (vorbis_encode_init_vbr(&e->info, 1, kSampleRate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refuses quality " + std::to_string(quality));
    vorbis_comment_init(&e->comment);
    e->stage = 2;
    if (vorbis_analysis_init(&e->dsp, &e->info) != 0) throw std::runtime_error("the Vorbis encoder cannot start");
    e->stage = 3;
    vorbis_block_init(&e->dsp, &e->block);
    e->stage = 4;
    // A fixed stream serial keeps the file the same bytes on every run.
    ogg_stream_init(&e->stream, 0x56494C41);
    e->stage = 5;

    std::vector<std::uint8_t> out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e->dsp, &e->comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e->stream, &header);
    ogg_stream_packetin(&e->stream, &comments);
    ogg_stream_packetin(&e->stream, &codebooks);
    ogg_page page;
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&e->stream, &page) != 0) Append(out, page);

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&e->dsp, &e->block) == 1) {
            vorbis_analysis(&e->block, nullptr);
            vorbis_bitrate_addblock(&e->block);
            while (vorbis_bitrate_flushpacket(&e->dsp, &packet) == 1) {
                ogg_stream_packetin(&e->stream, &packet);
                while (ogg_stream_pageout(&e->stream, &page) != 0) Append(out, page);
            }
        }
    };
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&e->dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&e->dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&e->dsp, 0);  // the end of the stream: the last page carries the exact length
    drain();
    while (ogg_stream_flush(&e->stream, &page) != 0) Append(out, page);
    return out;
}

}  // namespace Vialora::Content
