// SPDX-License-Identifier: MIT
#include "tools/soundgen/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace orv::soundgen {
namespace {

// Turns 16-bit samples into an Ogg Vorbis stream in memory. Samples go to the Vorbis analysis in
// chunks, come back as blocks, become packets, and the Ogg stream groups these into pages, which
// are appended to the result. The three header packets go in before any audio, and an empty write
// after the last chunk makes the encoder finish.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const Pcm& pcm, float quality) {
    if (pcm.channels < 1 || pcm.channels > 2) throw std::runtime_error("Ogg Vorbis: mono or stereo only");
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.sampleRate, quality) != 0) {
        // The info is already initialised here, so it is released before the throw.
        vorbis_info_clear(&vi);
        throw std::runtime_error("Ogg Vorbis: the encoder refuses these settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "orvalis-soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);  // a fixed serial number: the same file on every build

    std::vector<uint8_t> out;
    ogg_page page;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The flush after the headers closes their last page, so that audio starts on a new one.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    const std::size_t frames = pcm.Frames();
    constexpr std::size_t kChunk = 4096;
    bool eos = false;
    for (std::size_t at = 0; !eos;) {
        // 10000 frames give chunks of 4096, 4096, 1808 and then 0, the end mark. Empty input
        // starts with the end mark.
        const std::size_t n = std::min(kChunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // the end
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c) buf[c][i] = pcm.At(at + i, c) / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        // One chunk may complete no block or several, so drain before writing more.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Pushes out what is left if no page carried the end flag, and ends the loop.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
            eos = true;
        }
    }
    // The info goes last, since the analysis state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace orv::soundgen
